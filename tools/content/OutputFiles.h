#pragma once
#include <QByteArray>
#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include "content/ContentKeys.h"
#include "content/ContentModel.h"
#include "content/Pictures.h"
#include "content/Recordings.h"

// What the writers of the output files share.
struct OutputContext {
    QString outDir;
    const ContentKeys& keys;
    const Recordings& recordings;
    const QHash<QString, QPair<int, int>>& entrySounds; // entry id -> German, Chinese recording
    const QHash<QString, int>& modelSounds;             // "L:"+letter / "S:"+symbol -> WAV recording
};

// Identities: everything a file is made of, hashed (recordings by their identity).
QByteArray KeysIdentity(const ContentKeys& keys);
QByteArray CuIdentity(const ContentKeys& keys);
QByteArray CatalogueIdentity(const OutputContext& ctx, const ContentSet& set);
QByteArray BookIdentity(const OutputContext& ctx, const BookSrc& book);
QByteArray VoiceIdentity(const OutputContext& ctx, const ContentSet& set);
QByteArray GrammarIdentity(const OutputContext& ctx, const ContentSet& set);

// Writers. Database files go through the store's ContentWriter (written under a
// temporary name, renamed when complete). False with *error on failure.
bool WriteKeyFile(const OutputContext& ctx, QString* error);
bool WriteCatalogue(const OutputContext& ctx, const ContentSet& set, QString* error);
bool WriteBook(const OutputContext& ctx, const BookSrc& book, QString* error);
bool WriteUserDb(const OutputContext& ctx, QString* error);
bool WriteTempDb(const OutputContext& ctx, QString* error);
bool WriteVoiceDb(const OutputContext& ctx, const ContentSet& set, QString* error);
bool WriteGrammarDb(const OutputContext& ctx, const ContentSet& set, QString* error);
bool WriteResourceDb(const OutputContext& ctx, const QVector<ArtSource>& pictures,
                     const QVector<ArtSource>& icons, QStringList* notes, QString* error);
bool WriteCuDb(const OutputContext& ctx, QString* error);
bool WriteSilence(const OutputContext& ctx, int seconds, QString* error);
// Writes outDir/rel atomically; an identical existing file is left untouched.
bool WriteBytes(const OutputContext& ctx, const QString& rel, const QByteArray& bytes, QString* error);

// u_Data.dat / TempDB.dat exist: do they open with the keys? (*why when not)
bool UserFileOpens(const OutputContext& ctx, const QString& rel, QString* why);
