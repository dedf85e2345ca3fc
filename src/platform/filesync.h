#pragma once

#include <QByteArray>
#include <QString>
#include <functional>

class QFile;

namespace almarin::platform {

// The file layer of the stores: writes, flushes and locks of open files, each failure
// told in Czech ("na disku není místo", not the system's English text).

// Writes all bytes at a position; a short write counts as a full disk.
bool writeAt(QFile& file, qint64 pos, const QByteArray& bytes, QString* error = nullptr);
// Forces the data of an open file to the disk (fdatasync, FlushFileBuffers on Windows).
bool flushToDisk(QFile& file, QString* error = nullptr);

// The Czech text of a system error number (errno), for the common causes in words of
// their own: no space, a read-only disk, no permission.
QString fileErrorText(int systemError);
// The text of the last failure of a QFile call that set the system's error number.
QString lastFileErrorText(const QFile& file);

// Faults for tests: the hook is asked before every write and flush of the layer above
// and returns the system error number to fail with (0: go ahead).
enum class FileOperation { Write, Flush };
using FileFaultHook = std::function<int(FileOperation operation, const QString& path, qint64 pos)>;
void setFileFaultHook(FileFaultHook hook);

// What runs while a lock is awaited, every few tens of milliseconds. By default the
// application's windows are painted (no input and no timers are handled meanwhile).
void setLockWaitHook(std::function<void()> hook);

// The longest wait for a lock that another program holds, in milliseconds: a few seconds,
// after which the caller reports that another program holds the file (tests shorten it).
int lockWaitLimitMs();
void setLockWaitLimitMs(int milliseconds);

// An exclusive lock on a whole open file, held while the object lives, so that two
// writers never interleave their writes (fcntl locks, LockFileEx on Windows; a process
// that dies leaves no lock behind). Waits at most `timeoutMs` milliseconds for another
// holder; a negative time waits as long as it takes.
class FileLock
{
  public:
    explicit FileLock(QFile& file, int timeoutMs = lockWaitLimitMs());
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool isLocked() const { return m_locked; }
    // Another process held the lock for the whole wait.
    bool timedOut() const { return m_timedOut; }

  private:
    bool tryLock(bool wait);

    QFile& m_file;
    bool m_locked = false;
    bool m_timedOut = false;
};

} // namespace almarin::platform
