#pragma once
#include "core/RuntimeLibrary.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

// The program's own modules (libvokabro-*.so), each opened the first time its feature is
// used so that the loader does not map what it links at every start.

// Where a module `fileName` may be: beside the program (the build folder), in
// ../lib/<triplet>/vokabro (installed), and beside bin/ for the build's tests and benchmarks.
QStringList PrivateLibraryCandidates(const char* fileName);

// Opens the first of `candidates` for which `resolveAll(library)` finds every function;
// that one stays open for the run. False when none does (`resolveAll` is then left with
// the last try: the caller clears what it set).
template <class ResolveAll> bool OpenPrivateLibrary(const QStringList& candidates, ResolveAll&& resolveAll) {
    for (const QString& path : candidates) {
        if (!QFileInfo::exists(path))
            continue;
        const RuntimeLibrary so(QFile::encodeName(path).constData());
        if (so.opened() && resolveAll(so))
            return true;
    }
    return false;
}
