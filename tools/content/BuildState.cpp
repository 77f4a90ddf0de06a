/*
 * Keeps a JSON record of a build, so that a later run can tell which outputs still match their
 * inputs. load() fills the record, isCurrent() and allPresent() compare it with the disk, and
 * record() changes one entry in memory that lasts only once save() succeeds. On disk only
 * existence and size are compared; file contents are not hashed again.
 */
#include "content/BuildState.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

bool BuildState::load(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // Unreadable JSON yields an empty object, so global ends up empty and load() returns false.
    const QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    global = root.value(QStringLiteral("global")).toString().toLatin1();
    outputs.clear();
    const QJsonObject outs = root.value(QStringLiteral("outputs")).toObject();
    for (auto it = outs.begin(); it != outs.end(); ++it) {
        const QJsonObject o = it.value().toObject();
        // A missing size becomes -1, which means unknown and switches the size comparison off.
        outputs.insert(it.key(), {o.value(QStringLiteral("hash")).toString().toLatin1(),
                                  qint64(o.value(QStringLiteral("size")).toDouble(-1))});
    }
    return !global.isEmpty();
}

bool BuildState::save(const QString& path) const {
    QJsonObject outs;
    for (auto it = outputs.begin(); it != outputs.end(); ++it)
        outs.insert(it.key(), QJsonObject{{QStringLiteral("hash"), QString::fromLatin1(it->hash)},
                                          {QStringLiteral("size"), double(it->size)}});
    const QJsonObject root{{QStringLiteral("global"), QString::fromLatin1(global)},
                           {QStringLiteral("outputs"), outs}};
    QDir().mkpath(QFileInfo(path).path());
    // QSaveFile replaces the old file only in commit(), so a failed save leaves the previous
    // record intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return f.commit();
}

bool BuildState::isCurrent(const QString& outDir, const QString& rel, const QByteArray& hash) const {
    auto it = outputs.constFind(rel);
    if (it == outputs.constEnd() || it->hash != hash)
        return false;
    const QFileInfo fi(QDir(outDir).filePath(rel));
    return fi.exists() && (it->size < 0 || fi.size() == it->size);
}

bool BuildState::allPresent(const QString& outDir) const {
    for (auto it = outputs.begin(); it != outputs.end(); ++it) {
        const QFileInfo fi(QDir(outDir).filePath(it.key()));
        if (!fi.exists() || (it->size >= 0 && fi.size() != it->size))
            return false;
    }
    return true;
}

void BuildState::record(const QString& outDir, const QString& rel, const QByteArray& hash) {
    const QFileInfo fi(QDir(outDir).filePath(rel));
    // Call this after the output is written, since the size is taken from the disk now.
    outputs.insert(rel, {hash, fi.exists() ? fi.size() : -1});
}
