#include "core/settingsfile.h"

#include "platform/filesync.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>
#include <QVariantMap>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace almarin {

namespace {

const QFile::Permissions kUserOnly =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

// Copies of the file are named after it, so that one left by a writer that died is
// found and removed by the next writer.
QString copyPrefix(const QString& path)
{
    return QFileInfo(path).fileName() + QStringLiteral(".kopie-");
}

void removeLeftCopies(const QString& path)
{
    QDir folder = QFileInfo(path).absoluteDir();
    const QStringList left =
        folder.entryList({copyPrefix(path) + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
    for (const QString& name : left)
        folder.remove(name);
}

QVariantMap allValues(QSettings& settings)
{
    QVariantMap values;
    const QStringList keys = settings.allKeys();
    for (const QString& key : keys)
        values.insert(key, settings.value(key));
    return values;
}

// The file as it is on the disk, byte for byte, into a new copy beside it.
bool makeCopy(const QString& path, QString* copyPath)
{
    QByteArray content;
    QFile current(path);
    if (current.exists()) {
        if (!current.open(QIODevice::ReadOnly))
            return false;
        content = current.readAll();
        if (current.error() != QFileDevice::NoError)
            return false;
    }
    QTemporaryFile copy(QFileInfo(path).absoluteDir().filePath(copyPrefix(path) + QStringLiteral("XXXXXX")));
    if (!copy.open())
        return false;
    *copyPath = copy.fileName();
    copy.setAutoRemove(false);
    return platform::writeAt(copy, 0, content) && platform::flushToDisk(copy);
}

#ifndef Q_OS_WIN
bool syncPath(const QString& path, int flags)
{
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}
#endif

bool flushFile(const QString& path)
{
#ifdef Q_OS_WIN
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && platform::flushToDisk(file);
#else
    return syncPath(path, O_RDONLY);
#endif
}

// Renames over an existing file in one step (QFile::rename refuses an existing target).
bool replaceFile(const QString& from, const QString& to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool flushFolder(const QString& path)
{
#ifdef Q_OS_WIN
    Q_UNUSED(path);
    return true; // MOVEFILE_WRITE_THROUGH did it
#else
    return syncPath(QFileInfo(path).absolutePath(), O_RDONLY | O_DIRECTORY);
#endif
}

// Readers in this process keep what they parsed of a file by its size and time of
// change to the millisecond; a replacement that matches the old file in both would be
// taken for it. The copy is then dated a millisecond later.
void dateAfter(const QString& copyPath, const QFileInfo& old)
{
    if (!old.exists())
        return;
    const QFileInfo copy(copyPath);
    const QDateTime oldTime = old.lastModified();
    if (copy.size() != old.size() || copy.lastModified() > oldTime)
        return;
    QFile file(copyPath);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(oldTime.addMSecs(1), QFileDevice::FileModificationTime);
}

// Writes the change into a copy and makes sure that the copy holds exactly what it must.
// Qt's parsed files are kept by name, so the copy is read back under a new name, from
// the disk.
bool writeCheckedCopy(const QString& path, const std::function<void(QSettings&)>& change, QString* copyPath)
{
    if (!makeCopy(path, copyPath))
        return false;
    QVariantMap expected;
    {
        QSettings copy(*copyPath, QSettings::IniFormat);
        if (copy.status() != QSettings::NoError)
            return false;
        change(copy);
        expected = allValues(copy); // what the change makes of the file, still in memory
        copy.sync();
        if (copy.status() != QSettings::NoError)
            return false;
    }
    const QString checked = *copyPath + QStringLiteral("-ok");
    if (!QFile::rename(*copyPath, checked))
        return false;
    *copyPath = checked;
    QSettings reread(checked, QSettings::IniFormat);
    return reread.status() == QSettings::NoError && allValues(reread) == expected;
}

class LockFile
{
  public:
    explicit LockFile(const QString& storePath) : m_file(storePath + QStringLiteral(".lck"))
    {
        if (!m_file.open(QIODevice::ReadWrite))
            return;
        QFile::setPermissions(m_file.fileName(), kUserOnly);
        m_lock = std::make_unique<platform::FileLock>(m_file);
    }
    bool isLocked() const { return m_lock && m_lock->isLocked(); }

  private:
    QFile m_file;
    std::unique_ptr<platform::FileLock> m_lock;
};

} // namespace

bool changeSettingsFile(const QString& path, const std::function<void(QSettings&)>& change)
{
    const LockFile lock(path);
    if (!lock.isLocked())
        return false;
    removeLeftCopies(path);
    const QFileInfo old(path);
    QString copyPath;
    bool done = writeCheckedCopy(path, change, &copyPath) && QFile::setPermissions(copyPath, kUserOnly);
    if (done) {
        dateAfter(copyPath, old);
        done = flushFile(copyPath) && replaceFile(copyPath, path);
    }
    if (!done) {
        if (!copyPath.isEmpty())
            QFile::remove(copyPath);
        removeLeftCopies(path);
        return false;
    }
    // The new file is complete in its place. A folder that cannot be flushed is reported:
    // after a power cut the folder may still name the old file (complete as well).
    return flushFolder(path);
}

} // namespace almarin
