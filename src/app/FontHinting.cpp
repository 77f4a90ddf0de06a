#include "app/FontHinting.h"

#include <QHash>
#include <fontconfig/fontconfig.h>
#include <mutex>

namespace vkfont {

namespace {

struct Answer {
    bool installed = false;
    bool hintingOff = false;
};

std::mutex g_mutex;
QHash<QString, Answer>& answers() {
    static QHash<QString, Answer> a;
    return a;
}

// What fontconfig makes of the family as a font to draw: the rule that turns hinting
// off is one on the matched font.
Answer ask(const QString& family) {
    Answer a;
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        // A font has its family's name in several languages.
        FcChar8* matched = nullptr;
        for (int i = 0; !a.installed && FcPatternGetString(match, FC_FAMILY, i, &matched) == FcResultMatch;
             ++i)
            a.installed = QString::fromUtf8(reinterpret_cast<const char*>(matched))
                              .compare(family, Qt::CaseInsensitive) == 0;
        FcBool hinting = FcTrue;
        a.hintingOff =
            a.installed && FcPatternGetBool(match, FC_HINTING, 0, &hinting) == FcResultMatch && !hinting;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return a;
}

Answer lookUp(const QString& family) {
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        const auto it = answers().constFind(family);
        if (it != answers().constEnd())
            return *it;
    }
    const Answer a = ask(family); // outside the lock: fontconfig takes its time
    std::lock_guard<std::mutex> lock(g_mutex);
    answers().insert(family, a);
    return a;
}

} // namespace

void ReadSystemHinting(const QStringList& familiesInOrder) {
    for (const QString& f : familiesInOrder)
        if (lookUp(f).installed)
            return;
}

bool SystemHintingOff(const QString& family) {
    return lookUp(family).hintingOff;
}

} // namespace vkfont
