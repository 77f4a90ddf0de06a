/*
 * Keeps a module's catalogue place twice: in its settings section and in m_pick, the copy the
 * getters hand out. The constructor fills m_pick with the built-in lesson and does not look at the
 * settings, so read() has to run before the getters show the stored place. remember() brings copy
 * and settings to the same pick.
 */
#include "lesson/LessonPosition.h"

#include "core/Settings.h"

LessonPosition::LessonPosition(Settings& settings, QString section, CatalogueKind kind, QString keyPrefix)
    : m_settings(settings), m_section(std::move(section)), m_kind(kind), m_prefix(std::move(keyPrefix)),
      m_defaults(DefaultLesson(kind)) {
    // A later setDefaults() changes m_defaults only; m_pick follows with the next read().
    m_pick = m_defaults;
}

CataloguePick LessonPosition::DefaultLesson(CatalogueKind kind) {
    CataloguePick p;
    if (kind == CatalogueKind::Word) {
        p.book = QStringLiteral("德语基础词汇");
        p.unit = QStringLiteral("德语基础词汇一");
        p.lesson = QStringLiteral("德语基础词汇一第1组");
    } else {
        p.book = QStringLiteral("德语900句");
        p.unit = QStringLiteral("德语900句-问候与告别");
        p.lesson = QStringLiteral("德语900句-问候与告别(句型)");
    }
    return p;
}

QString LessonPosition::key(const char* name) const {
    return m_prefix + QLatin1String(name);
}

const CataloguePick& LessonPosition::read() {
    m_pick.book = m_settings.ReadString(m_section, key("BookName"), m_defaults.book);
    m_pick.unit = m_settings.ReadString(m_section, key("UnitName"), m_defaults.unit);
    m_pick.lesson = m_settings.ReadString(m_section, key("LessonName"), m_defaults.lesson);
    // Missing indices become -1 even when the defaults carry real ones: with defaults.bookIdx 2
    // and no BookIdx key, the result is the default book name with index -1.
    m_pick.bookIdx = m_settings.ReadInteger(m_section, key("BookIdx"), -1);
    m_pick.unitIdx = m_settings.ReadInteger(m_section, key("UnitIdx"), -1);
    m_pick.lessonIdx = m_settings.ReadInteger(m_section, key("LessonIdx"), -1);
    return m_pick;
}

void LessonPosition::remember(const CataloguePick& pick) {
    m_pick = pick;
    m_settings.WriteInteger(m_section, key("BookIdx"), pick.bookIdx);
    m_settings.WriteString(m_section, key("BookName"), pick.book);
    m_settings.WriteInteger(m_section, key("UnitIdx"), pick.unitIdx);
    m_settings.WriteString(m_section, key("UnitName"), pick.unit);
    m_settings.WriteInteger(m_section, key("LessonIdx"), pick.lessonIdx);
    m_settings.WriteString(m_section, key("LessonName"), pick.lesson);
}
