#pragma once
#include <QByteArray>
#include <QString>

// The passwords of the content files and the two column keys. They live in
// data/Keys.ini (hex values), written by the content builder from its own
// settings file; the same values on every install, so a user backup restores
// anywhere. Nothing of them is in the source.
struct StoreKeys {
    QByteArray dbPassword;  // every stored database but UnFinishedDB and CuTable
    QByteArray cuPassword;  // CuTable (VkCuVar.Dat)
    QByteArray wordKey;     // DanCi, CiYi
    QByteArray sentenceKey; // JuZi, JuYi

    bool isComplete() const {
        return !dbPassword.isEmpty() && !cuPassword.isEmpty() && !wordKey.isEmpty() && !sentenceKey.isEmpty();
    }
};

// The file name inside the data folder.
inline QString KeyFileName() {
    return QStringLiteral("Keys.ini");
}

// Reads dataDir/Keys.ini ([Keys] DbPassword, CuPassword, WordKey, SentenceKey, hex).
// False with a readable error when the file is missing, a value is absent or not hex,
// or a column key is not 4..56 bytes long.
bool LoadKeys(const QString& dataDir, StoreKeys* keys, QString* error);

// Writes dataDir/Keys.ini atomically. False when it cannot be written.
bool WriteKeys(const QString& dataDir, const StoreKeys& keys);
