#pragma once
#include <QString>

#include "store/Catalogue.h"

class Settings;

// A position in a catalogue: book, unit and lesson, with their 0-based menu indices.
struct CataloguePick {
    QString book, unit, lesson;
    int bookIdx = -1, unitIdx = -1, lessonIdx = -1;

    CataloguePosition position() const { return CataloguePosition{book, unit, lesson}; }
};

// The remembered catalogue position of a module: the six keys BookIdx, BookName,
// UnitIdx, UnitName, LessonIdx and LessonName of its section, with a key prefix
// where a module keeps a word and a sentence position ("c" and "j"). The names are
// read with the default books when missing; the indices are written for the record.
class LessonPosition {
public:
    LessonPosition(Settings& settings, QString section, CatalogueKind kind, QString keyPrefix = {});

    // "德语基础词汇" / "德语基础词汇一" / "德语基础词汇一第1组" and
    // "德语900句" / "德语900句-问候与告别" / "德语900句-问候与告别(句型)".
    static CataloguePick DefaultLesson(CatalogueKind kind);
    void setDefaults(const CataloguePick& defaults) { m_defaults = defaults; }

    CatalogueKind kind() const { return m_kind; }
    QString section() const { return m_section; }
    QString key(const char* name) const; // prefix + name: "cLessonName"

    // Reads the six keys (names fall back to the defaults).
    const CataloguePick& read();
    // A pick: remembered and its six keys written.
    void remember(const CataloguePick& pick);

    const CataloguePick& pick() const { return m_pick; }
    QString book() const { return m_pick.book; }
    QString unit() const { return m_pick.unit; }
    QString lesson() const { return m_pick.lesson; }

private:
    Settings& m_settings;
    QString m_section;
    CatalogueKind m_kind;
    QString m_prefix;
    CataloguePick m_defaults;
    CataloguePick m_pick;
};
