/*
 * Helpers that inspect or change an app folder's stores directly, without going through the main
 * window. One lists a folder tree so that two moments can be compared, one counts a table's rows,
 * and one adds a word to the user library.
 */
#include "support/UserLibrary.h"

#include "core/AppPaths.h"
#include "store/Catalogue.h"
#include "store/FieldCipher.h"
#include "store/KeyFile.h"
#include "store/UserLibrary.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

QStringList TreeSnapshot(const QString& dir) {
    QStringList out;
    QDirIterator it(dir, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo fi(it.next());
        out << QStringLiteral("%1 %2 %3")
                   .arg(fi.filePath())
                   .arg(fi.size())
                   .arg(fi.lastModified().toMSecsSinceEpoch());
    }
    // Directory iteration has no promised order, so sorting is what makes two snapshots of an
    // unchanged tree equal.
    out.sort();
    return out;
}

int TableRowCount(const DatabaseBinding& binding, const QString& table) {
    Database db(binding);
    Query q(db);
    q.setSql({QStringLiteral("select count(*) as N"), QStringLiteral("From ") + table});
    // A failed query gives -1, which keeps it apart from an empty table's 0.
    return q.exec() ? q.value(0, QStringLiteral("N")).toInt() : -1;
}

bool SaveUserWord(const AppPaths& paths, const StoreKeys& keys, const QString& danCi, const QString& yinBiao,
                  const QString& ciXing, const QString& ciYi, QString* error) {
    Databases dbs;
    dbs.bindAll(paths, keys);
    const CipherSet ciphers(keys);
    bool ok = false;
    {
        ::UserLibrary library(dbs.get(DbName::UserData), ciphers);
        const LibraryResult r =
            library.addEntry(CatalogueKind::Word, QStringLiteral("我的单词"), QStringLiteral("我的单词第1组"),
                             {danCi, ciXing, ciYi}, {yinBiao, {}, {}});
        ok = bool(r);
        if (!ok && error)
            *error = r.message;
    }
    // The library's block has ended by now, so it is destroyed before its database is
    // disconnected.
    dbs.disconnectAll();
    return ok;
}
