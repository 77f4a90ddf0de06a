/*
 * Separate helpers for display texts and for emptying a folder. The text functions return a
 * changed copy and leave their argument alone. ClearFolder works on the disk: it calls itself for
 * subfolders and uses makeWritable to gain the rights it needs before removing entries.
 */
#include "core/TextRoutines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString MaskSentenceLetters(const QString& text) {
    static const QString kept = QStringLiteral(" .,\u2019?!-0123456789");
    QString out = text;
    // Works on UTF-16 units, so a character above U+FFFF gives two stars. "Go, 2!" becomes "**,
    // 2!".
    for (QChar& c : out)
        if (!kept.contains(c))
            c = QLatin1Char('*');
    return out;
}

QString StripBracketedText(const QString& text) {
    QString out;
    out.reserve(text.size());
    // An opening bracket that is never closed drops the rest of the text. ASCII and full-width
    // brackets may close each other.
    bool skipping = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('(') || c == QChar(0xFF08)) {
            skipping = true;
            continue;
        }
        if (skipping) {
            if (c == QLatin1Char(')') || c == QChar(0xFF09))
                skipping = false;
            continue;
        }
        out += c;
    }
    return out;
}

QString SpaceOutText(const QString& text) {
    QString out;
    out.reserve(text.size() * 2);
    for (int i = 0; i < text.size(); ++i) {
        out += text[i];
        // Keep a surrogate pair together.
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            out += text[++i];
        // After a surrogate pair i stands on its second half, so a pair at the end gets no
        // trailing blank.
        if (i + 1 < text.size())
            out += QLatin1Char(' ');
    }
    return out;
}

static void makeWritable(const QString& path, bool isDir) {
    QFile::Permissions p = QFile::permissions(path) | QFile::ReadOwner | QFile::WriteOwner;
    if (isDir)
        p |= QFile::ExeOwner;
    QFile::setPermissions(path, p);
}

bool ClearFolder(const QString& dir) {
    const QFileInfo root(dir);
    // A missing folder counts as cleared, and a link is not followed, so its target keeps its
    // contents.
    if (!root.isDir() || root.isSymLink())
        return true;
    // Removing an entry needs write access to the folder that holds it.
    makeWritable(dir, true);
    const QFileInfoList entries =
        QDir(dir).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& fi : entries) {
        const QString path = fi.absoluteFilePath();
        // Subfolders are emptied but stay in place; those starting with a dot are left untouched.
        // The first failure stops the work, with earlier entries already gone.
        if (fi.isDir() && !fi.isSymLink()) {
            if (fi.fileName().startsWith(QLatin1Char('.')))
                continue;
            if (!ClearFolder(path))
                return false;
            continue;
        }
        // Setting permissions through a link would change its target.
        if (!fi.isSymLink())
            makeWritable(path, false);
        if (!QFile::remove(path))
            return false;
    }
    return true;
}

QString MeaningText(const QString& ciXing, const QString& ciYi) {
    // Without ciYi the result is 无, even when ciXing is given.
    if (ciYi.isEmpty())
        return QStringLiteral("无");
    if (ciXing.isEmpty())
        return ciYi;
    return QLatin1Char('[') + ciXing + QStringLiteral("] ") + ciYi;
}
