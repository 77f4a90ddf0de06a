#pragma once
#include <optional>

#include "userlib/import/Sheet.h"

// Excel 97-2003 workbooks (.xls). FreeXL reads outside its buffers on some damaged
// files, so it never runs in this process: each read starts the helper program
// vokabro-xls on the file and takes its answer from a pipe (userlib/import/XlsStream.h).
// A helper that crashes, hangs, answers too much or answers garbage gives the learner a
// message; nothing of its answer is used then.
//
// Blocking: open() and readSheet() wait for the helper; call them off the UI thread for
// large files. One reader is used from one thread at a time.
class XlsReader : public SheetReader {
public:
    bool open(const QString& path, QString* error) override;
    QStringList sheetNames() const override { return m_names; }
    bool readSheet(int index, SheetData* out, QString* error) override;
    // A raised flag ends the helper under way.
    void setCancelFlag(const std::atomic_bool* cancelled) override { m_cancelled = cancelled; }

    // Ends every helper under way, from any thread: their readings fail within a tenth of
    // a second; later readings are not affected. Called when the program quits (so that
    // its end never waits on a stuck helper), also by itself. A helper also dies with the
    // thread that started it, so a program that ends abruptly leaves none behind.
    static void EndRunningHelpers();

    // Where the helper is looked for: beside the running program, in the build's bin/
    // (for tests and benchmarks), or in ../libexec/vokabro of an installed program.
    static QString HelperPath();
    // Another helper (tests: one that crashes or answers garbage); empty for the default.
    static void SetHelperPath(const QString& path);
    // How long a helper may take for one sheet, and the most it may write.
    static constexpr int kTimeoutMs = 120000;
    static constexpr qint64 kMaxAnswerBytes = qint64(512) << 20;

private:
    bool run(int index, QStringList* names, SheetData* sheet, QString* error);

    const std::atomic_bool* m_cancelled = nullptr;
    QString m_path;
    QStringList m_names;
    // The first sheet, read together with the names by open().
    std::optional<SheetData> m_first;
};
