#pragma once

// A small file system of its own (tmpfs) for tests of a full disk or a read-only one.
// Mounting needs root: without it the test is skipped, except when CI=true, where it
// fails, so that a CI run never passes without these tests.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>
#endif

namespace almarin::testing {

class TinyFileSystem
{
  public:
    ~TinyFileSystem() { unmount(); }

    // Mounts a file system of `kib` KiB; the reason when it cannot.
    QString mount(int kib)
    {
#ifdef Q_OS_LINUX
        if (!m_base.isValid())
            return QStringLiteral("no temporary folder");
        if (::geteuid() != 0)
            return QStringLiteral("mounting a file system needs root");
        const QByteArray options = "size=" + QByteArray::number(kib) + "k,mode=0700";
        if (::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", 0, options.constData()) != 0)
            return QStringLiteral("mount failed: errno %1").arg(errno);
        m_mounted = true;
        return QString();
#else
        Q_UNUSED(kib);
        return QStringLiteral("tmpfs needs Linux");
#endif
    }

    QString path() const
    {
        return m_base.path();
    }
    QString filePath(const QString& name) const
    {
        return QDir(path()).filePath(name);
    }

    // Fills the file system with a filler file and then gives back `freePages` pages of
    // 4 KiB, so that exactly that much room is left.
    bool fillLeaving(int freePages)
    {
        QFile filler(filePath(QStringLiteral("filler")));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return false;
        const QByteArray page(4096, 'x');
        while (filler.write(page) == page.size()) {
        }
        filler.close();
        // A full page may not have gone in; the size is cut to whole pages first.
        const qint64 whole = filler.size() / 4096 * 4096;
        return filler.resize(std::max<qint64>(0, whole - qint64(freePages) * 4096));
    }

    bool makeReadOnly()
    {
#ifdef Q_OS_LINUX
        return ::mount("tmpfs", QFile::encodeName(path()).constData(), "tmpfs", MS_REMOUNT | MS_RDONLY,
                       nullptr) == 0;
#else
        return false;
#endif
    }

    void unmount()
    {
#ifdef Q_OS_LINUX
        if (m_mounted && ::umount2(QFile::encodeName(path()).constData(), MNT_DETACH) == 0)
            m_mounted = false;
#endif
    }

  private:
    QTemporaryDir m_base;
    bool m_mounted = false;
};

inline bool runningInCi()
{
    return qgetenv("CI") == "true";
}

} // namespace almarin::testing

// Mounts `fs` with `kib` KiB or leaves the test: skipped, or failed in CI.
#define ALMARIN_MOUNT_TINY_FS(fs, kib)                                                                       \
    do {                                                                                                     \
        const QString reason = (fs).mount(kib);                                                              \
        if (!reason.isEmpty()) {                                                                             \
            if (almarin::testing::runningInCi())                                                             \
                FAIL() << "CI=true and no small file system: " << reason.toStdString();                      \
            GTEST_SKIP() << reason.toStdString();                                                            \
        }                                                                                                    \
    } while (false)
