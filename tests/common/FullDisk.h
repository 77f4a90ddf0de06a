#pragma once
// A small tmpfs mounted on a fresh folder for the life of the object, which fill()
// makes full to the last byte: writes there fail with ENOSPC as on a full disk.
// Mounting needs root (CI runs as root); otherwise usable() is false and why()
// gives the reason for QSKIP.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

class FullDisk {
public:
    explicit FullDisk(int kib = 64) {
        if (::geteuid() != 0) {
            m_why = "needs root to mount a small tmpfs that can be filled (CI runs as root)";
            return;
        }
        const QByteArray dir = QFile::encodeName(m_dir.path());
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0755";
        if (::mount("tmpfs", dir.constData(), "tmpfs", MS_NOSUID | MS_NODEV, options.constData()) != 0) {
            m_why = QByteArray("cannot mount a tmpfs here: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~FullDisk() {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool usable() const { return m_mounted; }
    const char* why() const { return m_why.constData(); }
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

    // Fills the file system with a filler file until a write is refused.
    bool fill() {
        const int fd = ::open(QFile::encodeName(filePath(QStringLiteral(".filler"))).constData(),
                              O_WRONLY | O_CREAT | O_APPEND, 0600);
        if (fd < 0)
            return false;
        static char block[64 * 1024];
        std::memset(block, 'x', sizeof block);
        size_t size = sizeof block;
        for (;;) {
            const ssize_t n = ::write(fd, block, size);
            if (n > 0)
                continue;
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && errno != ENOSPC) {
                ::close(fd);
                return false;
            }
            if (size == 1) // not one more byte: full
                break;
            size = size > 512 ? 512 : 1; // down to the last bytes
        }
        ::close(fd);
        return true;
    }
    // Room again (the filler goes).
    void release() { QFile::remove(filePath(QStringLiteral(".filler"))); }

private:
    QTemporaryDir m_dir;
    QByteArray m_why;
    bool m_mounted = false;
};
