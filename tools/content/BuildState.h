#pragma once
#include <QByteArray>
#include <QMap>
#include <QString>

// What the last build wrote: the hash of all its inputs, and for each output file
// the hash of its own inputs and its size. Kept in the cache folder, one file per
// output folder.
class BuildState {
public:
    struct Output {
        QByteArray hash;
        qint64 size = -1;
    };

    bool load(const QString& path);
    bool save(const QString& path) const;

    // The output exists with the recorded size and was made from the same inputs.
    bool isCurrent(const QString& outDir, const QString& rel, const QByteArray& hash) const;
    // Every recorded output is still there with its size.
    bool allPresent(const QString& outDir) const;
    void record(const QString& outDir, const QString& rel, const QByteArray& hash);

    QByteArray global;
    QMap<QString, Output> outputs;
};
