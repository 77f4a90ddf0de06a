/*
 * Checks transcriptions against one IPA notation, and that listed verbs show "ist" in their
 * perfect. CheckNotation walks the word books, then the two document trees, then the symbol
 * explanations, and gathers the issues in that order. The single checks return the complaint as
 * text, empty when nothing is wrong. Words are reported at their own position, while checkPage
 * works out a line for each bracketed text.
 */
#include "content/NotationCheck.h"

#include <QRegularExpression>

namespace {

constexpr char16_t kSyllabic = 0x0329;
constexpr char16_t kSyllabicAbove = 0x030D;

// Problems in the transcriptions "[…]" of one page, each with its line in the file.
void checkPage(const QString& file, const QString& html, QVector<ContentIssue>* issues) {
    // Group 1 is the text between the brackets: 1 to 60 characters without a tag, line break or
    // further bracket, so a transcription split by markup, such as [a<b>b</b>], is passed over.
    static const QRegularExpression bracket(QStringLiteral("\\[([^\\[\\]<>\\n]{1,60})\\]"));
    auto it = bracket.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString ipa = m.captured(1);
        if (ipa == QStringLiteral("ʔ"))
            continue; // the sound named on its own
        const QString problem = NotationProblem(ipa);
        if (!problem.isEmpty())
            issues->append({{file, int(html.left(m.capturedStart()).count(u'\n')) + 1}, problem});
    }
}

} // namespace

// The first hit ends the tests, so a text with both ʔ and a syllabic n gets only the glottal stop
// complaint.
QString NotationProblem(const QString& ipa) {
    if (ipa.contains(u'ʔ'))
        return QStringLiteral("IPA \"%1\" writes the glottal stop ʔ; the books do not write it").arg(ipa);
    for (const char16_t mark : {kSyllabic, kSyllabicAbove})
        if (ipa.contains(QStringLiteral("n") + QChar(mark)))
            return QStringLiteral("IPA \"%1\" writes a syllabic n̩; the books write -en as [ən]").arg(ipa);
    // ver-/er- as a bare ɐ at the start of a word ([fɐˈʃteːən], [ɐˈklɛːʁən]): the books write
    // [fɛɐ̯] / [ɛɐ̯]. The vowel named alone ([ɐ]) and the ending -ern ([ɐn]) are fine.
    static const QRegularExpression reducedPrefix(QStringLiteral("(^|[\\sˈˌ])(fɐ(?!\\x{032F})|ɐˈ)"));
    // The prefix must open the text or follow a space or stress mark, so [ˈhɛlfɐ] passes: its fɐ
    // comes after l. The lookahead spares fɐ̯, and a leading ɐ counts only with ˈ right behind it.
    if (reducedPrefix.match(ipa).hasMatch())
        return QStringLiteral("IPA \"%1\" writes ver-/er- with a bare ɐ; the books write [fɛɐ̯] and [ɛɐ̯]")
            .arg(ipa);
    return {};
}

QString SichVerbProblem(const WordItem& w) {
    // The space in "sich " keeps out words that merely begin with those letters, such as "sicher",
    // whose IPA rightly contains zɪç.
    if (!w.german.startsWith(QLatin1String("sich ")) || !w.ipa.contains(QStringLiteral("zɪç")))
        return {};
    return QStringLiteral("the IPA \"%1\" of \"%2\" transcribes \"sich\"; give the verb's alone")
        .arg(w.ipa, w.german);
}

const QStringList& SeinVerbs() {
    static const QStringList verbs{
        // motion
        QStringLiteral("gehen"), QStringLiteral("kommen"), QStringLiteral("fahren"),
        QStringLiteral("fliegen"), QStringLiteral("laufen"), QStringLiteral("rennen"),
        QStringLiteral("schwimmen"), QStringLiteral("springen"), QStringLiteral("fallen"),
        QStringLiteral("reisen"), QStringLiteral("verreisen"), QStringLiteral("wandern"),
        QStringLiteral("klettern"), QStringLiteral("segeln"), QStringLiteral("joggen"),
        QStringLiteral("landen"), QStringLiteral("pendeln"), QStringLiteral("abstürzen"),
        QStringLiteral("ankommen"), QStringLiteral("abfahren"), QStringLiteral("einsteigen"),
        QStringLiteral("aussteigen"), QStringLiteral("umsteigen"), QStringLiteral("mitkommen"),
        QStringLiteral("zurückkommen"), QStringLiteral("ausgehen"), QStringLiteral("spazieren gehen"),
        QStringLiteral("umziehen"), QStringLiteral("einziehen"), QStringLiteral("abbiegen"),
        // change of state, and the few others
        QStringLiteral("sein"), QStringLiteral("werden"), QStringLiteral("bleiben"),
        QStringLiteral("passieren"), QStringLiteral("aufstehen"), QStringLiteral("aufwachen"),
        QStringLiteral("einschlafen"), QStringLiteral("sterben"), QStringLiteral("durchfallen")};
    return verbs;
}

QString SeinVerbProblem(const WordItem& w) {
    // A "sich" verb takes "haben" ("sich umziehen": hat sich umgezogen), whatever the verb alone takes.
    if (w.partOfSpeech != QStringLiteral("动") || !SeinVerbs().contains(w.german))
        return {};
    // "gehen – ging – ist gegangen" splits into three parts and the last is tested. Any other
    // number of parts leaves perfect empty, so a listed verb with missing forms is reported too.
    const QStringList parts = w.forms.split(QStringLiteral(" – "));
    const QString perfect = parts.size() == 3 ? parts.last() : QString();
    if (perfect.startsWith(QLatin1String("ist ")) || perfect.startsWith(QLatin1String("ist/hat ")) ||
        perfect.startsWith(QLatin1String("hat/ist ")))
        return {};
    return QStringLiteral("\"%1\" takes \"sein\" in the perfect: give its forms with \"ist\" "
                          "(\"reisen – reiste – ist gereist\")")
        .arg(w.german);
}

QVector<ContentIssue> CheckNotation(const ContentSet& set) {
    QVector<ContentIssue> issues;
    auto report = [&](const SourcePos& pos, const QString& problem) {
        if (!problem.isEmpty())
            issues.append({pos, problem});
    };
    // Sentence books are not walked, since a SentenceItem has no IPA field. One word can yield up
    // to three issues, one from each test.
    for (const BookSrc& b : set.wordBooks)
        for (const UnitSrc& u : b.units)
            for (const LessonSrc& l : u.lessons)
                for (const WordItem& w : l.words) {
                    report(w.pos, NotationProblem(w.ipa));
                    report(w.pos, SichVerbProblem(w));
                    report(w.pos, SeinVerbProblem(w));
                }
    // The file names are rebuilt relative to the content folder, as SourcePos expects them.
    for (const DocTree* tree : {&set.introduction, &set.grammar})
        for (const DocNode& n : tree->nodes)
            if (!n.documentFile.isEmpty())
                checkPage(QStringLiteral("documents/%1/%2").arg(tree->folder, n.documentFile), n.html,
                          &issues);
    for (const SymbolSrc& s : set.symbols)
        if (!s.explainFile.isEmpty())
            checkPage(QStringLiteral("pronunciation/explain/%1").arg(s.explainFile), s.explainHtml, &issues);
    return issues;
}
