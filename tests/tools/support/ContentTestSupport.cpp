/*
 * Helpers for tests that build content and inspect the result. A test copies the fixture with
 * CopyTree(), may edit the copy with ReadText() and WriteText(), runs BuildContent(), and then
 * checks tables with ReadTable() and recordings with DecodedFrames(). Failures come back as false,
 * an error text, 0 or an empty string, so the calling test decides how to report them.
 */
#include "support/ContentTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include "audio/AudioFile.h"

bool CopyTree(const QString& from, const QString& dest) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    const QDir root(from);
    while (it.hasNext()) {
        const QString src = it.next();
        // The path below the source root is kept: from/words/a.tsv becomes dest/words/a.tsv.
        const QString target = QDir(dest).filePath(root.relativeFilePath(src));
        QDir().mkpath(QFileInfo(target).path());
        // QFile::copy() does not overwrite, so an older target has to go first.
        QFile::remove(target);
        if (!QFile::copy(src, target))
            return false;
    }
    return true;
}

QString FixtureContentDir() {
    const QString root = qEnvironmentVariable("VK_SOURCE_DIR");
    if (!root.isEmpty())
        return QDir(root).filePath(QStringLiteral("tests/tools/fixtures/content"));
    // Run by hand: the fixture lies beside this file's folder.
    return QDir(QFileInfo(QStringLiteral(__FILE__)).absolutePath())
        .filePath(QStringLiteral("../fixtures/content"));
}

QString FixtureUnihan() {
    return QDir(FixtureContentDir()).filePath(QStringLiteral("../Unihan_Readings.txt"));
}

BuildResult BuildContent(const QString& contentDir, const QString& outDir, const QString& cacheDir,
                         bool force) {
    BuildOptions o;
    o.contentDir = contentDir;
    o.outDir = outDir;
    o.cacheDir = cacheDir;
    o.jobs = 2;
    o.force = force;
    // The identity and the readings are fixed here; a test that needs other readings fills in its
    // own BuildOptions.
    o.toolIdentity = "test";
    o.unihanPath = FixtureUnihan();
    return ContentBuilder(o).run();
}

TableRows ReadTable(const QString& path, const QByteArray& password, const QString& table) {
    TableRows r;
    if (!QFileInfo::exists(path)) {
        r.error = path + QStringLiteral(" is missing");
        return r;
    }
    Database db(DatabaseBinding{QStringLiteral("T"), path, password, false});
    Query q(db);
    q.setSql({QStringLiteral("select *"), QStringLiteral("From ") + table, QStringLiteral("Order by ID")});
    if (!q.exec(&r.error))
        return r;
    r.columns = q.columnNames();
    for (int i = 0; i < q.rowCount(); ++i) {
        QVariantMap m;
        for (const QString& c : r.columns)
            m.insert(c, q.value(i, c));
        r.rows.append(m);
    }
    // Set only after all rows are read, so an empty table (ok, no rows) can be told from a failed
    // read.
    r.ok = true;
    return r;
}

qint64 DecodedFrames(const QByteArray& bytes, int kind, int* rate, int* channels) {
    QTemporaryFile f(QDir::tempPath() + (kind == AudioFile::Mp3 ? QStringLiteral("/vkXXXXXX.mp3")
                                                                : QStringLiteral("/vkXXXXXX.wav")));
    if (bytes.isEmpty() || !f.open() || f.write(bytes) != bytes.size())
        return 0;
    // Closing writes out buffered bytes before the reader opens the file by name. The file itself
    // stays until f is destroyed.
    f.close();
    AudioFile a;
    if (!a.ReaderOpen(f.fileName(), kind) || a.ConverterError() != 0)
        return 0;
    if (rate)
        *rate = a.ReaderSampleRate();
    if (channels)
        *channels = a.ReaderChannels();
    // Samples of all channels are counted together in a block: 2000 stereo samples are 1000
    // frames.
    const int ch = std::max(1, a.ReaderChannels());
    qint64 frames = 0;
    for (;;) {
        const QVector<qint16> block = a.ReaderRead(8192);
        if (block.isEmpty())
            break;
        frames += block.size() / ch;
    }
    a.ReaderClose();
    return frames;
}

// Replaces the whole file and makes missing folders. To append, pass ReadText() of the file plus
// the new text.
bool WriteText(const QString& path, const QString& text) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(text.toUtf8()) >= 0;
}

QString ReadText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
