/*
 * Reads letters, symbols and sample words, with their sounds, from the voice database. check()
 * connects and verifies the tables, so it belongs before the lookups; these report no error
 * themselves but return empty results. symbol() yields the key that matched, and samples() expects
 * that key to find the words.
 */
#include "pronunciation/logic/PronunciationContent.h"

#include "pronunciation/logic/PronunciationTables.h"
#include "store/Database.h"

#include <QFileInfo>

namespace pronunciation {

namespace {
// The parameter name as bind() takes it, without the colon it has in the SQL text.
const QString kDept = QStringLiteral("dept1");
} // namespace

QString ContentProblemText(const QString& fileName, const QString& detail) {
    QString text =
        QStringLiteral("内容数据库 %1 缺失或已损坏，无法显示本模块的内容，请重新安装『Vokabro』软件。")
            .arg(fileName);
    // The detail goes on a second line in brackets and is left out when there is none.
    if (!detail.isEmpty())
        text += QStringLiteral("\n（%1）").arg(detail);
    return text;
}

PronunciationContent::PronunciationContent(Database& voice) : m_db(voice) {}

bool PronunciationContent::check() {
    m_problem.clear();
    const QString file = QFileInfo(m_db.binding().path).fileName();
    // The default name is used only in the message, when the configured path holds no file name.
    const QString shown = file.isEmpty() ? QStringLiteral("VoiceDB.dat") : file;
    QString err;
    if (!m_db.isConnected() && !m_db.connect(&err)) {
        m_problem = ContentProblemText(shown, err);
        return false;
    }
    // Stops at the first missing table, so the message names one even if several are absent.
    for (const char* table : {"GermanLetter", "PhoneticVoice", "WordSample"}) {
        if (!m_db.tableExists(QString::fromLatin1(table))) {
            m_problem =
                ContentProblemText(shown, QStringLiteral("缺少表 %1").arg(QString::fromLatin1(table)));
            return false;
        }
    }
    return true;
}

QByteArray PronunciationContent::letterSound(const QString& letter) {
    Query q(m_db);
    q.setSql({QStringLiteral("select Sound"), QStringLiteral("From GermanLetter"),
              QStringLiteral("Where Letter=:dept1")});
    q.bind(kDept, letter);
    // A failed query and an unknown letter look the same to the caller: an empty sound.
    if (!q.exec() || q.rowCount() == 0)
        return {};
    return q.blob(0, QStringLiteral("Sound"));
}

SymbolEntry PronunciationContent::symbol(const QString& caption) {
    SymbolEntry e;
    Query q(m_db);
    q.setSql({QStringLiteral("select Letter, Sound, Explain"), QStringLiteral("From PhoneticVoice"),
              QStringLiteral("Where Letter=:dept1")});
    // The statement is set once and bound anew for each spelling. Candidates are tried in order
    // and the first that has a row wins, so their order decides between several matches.
    for (const QString& key : SymbolKeyCandidates(caption)) {
        q.bind(kDept, key);
        if (!q.exec() || q.rowCount() == 0)
            continue;
        e.found = true;
        // Keeps the spelling stored in the table, not the caption, for the later sample lookup.
        e.key = key;
        e.sound = q.blob(0, QStringLiteral("Sound"));
        e.explanation = QString::fromUtf8(q.blob(0, QStringLiteral("Explain")));
        return e;
    }
    // No candidate matched: the entry goes back without found having been set, which callers test
    // before asking for samples.
    return e;
}

QVector<SampleWord> PronunciationContent::samples(const QString& key) {
    QVector<SampleWord> out;
    Query q(m_db);
    q.setSql({QStringLiteral("select Word, Chinese, Sound"), QStringLiteral("From WordSample"),
              QStringLiteral("Where Letter=:dept1"), QStringLiteral("Order by rowid")});
    q.bind(kDept, key);
    if (!q.exec())
        return out;
    // Rows keep table order, and each word travels with its own sound, so a caller can match them
    // by position.
    for (int r = 0; r < q.rowCount(); ++r)
        out.push_back({q.text(r, QStringLiteral("Word")), q.text(r, QStringLiteral("Chinese")),
                       q.blob(r, QStringLiteral("Sound"))});
    return out;
}

} // namespace pronunciation
