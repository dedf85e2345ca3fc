/*
 * Writes, flushes and locks already-open QFiles, and reports each failure as a Czech text built
 * from the system error number. Process-wide hooks kept in function-local statics let tests
 * replace pieces: a fault hook, a lock-wait hook and a lock-wait limit. writeAt and flushToDisk
 * ask the fault hook first; outside Windows they then flush QFile's own buffer and call the
 * descriptor directly, so errno comes from that call. FileLock takes the lock in its constructor,
 * polling every 20 ms and running the wait hook between attempts until the limit passes, and it
 * releases the lock in its destructor.
 */
#include "platform/filesync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <cerrno>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace almarin::platform {

namespace {

FileFaultHook& faultHook()
{
    // Built on first use and empty until setFileFaultHook installs one, so injectedFault returns 0
    // by default.
    static FileFaultHook hook;
    return hook;
}

// Paints the windows while a lock is awaited; input and timers wait, so that nothing
// else reaches the stores meanwhile.
void paintWindows()
{
    // Events are processed only on the application's main thread; from a worker thread, or before
    // a QCoreApplication exists, nothing happens.
    if (QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::X11ExcludeTimers);
}

std::function<void()>& lockWaitHook()
{
    // setLockWaitHook can replace this default, and an empty function makes FileLock skip the call
    // entirely.
    static std::function<void()> hook = paintWindows;
    return hook;
}

int& lockWaitLimit()
{
    // This value is also the default timeout of FileLock, read through lockWaitLimitMs when each
    // lock is constructed.
    static int milliseconds = 5000;
    return milliseconds;
}

// The error a test asked for, or 0.
int injectedFault(FileOperation operation, const QFile& file, qint64 pos)
{
    // Flushes pass -1 as the position, because they have no offset.
    return faultHook() ? faultHook()(operation, file.fileName(), pos) : 0;
}

bool fail(QString* error, const QString& text)
{
    // The text is stored only when the caller asked for it; the false result lets callers write
    // `return fail(...)`.
    if (error)
        *error = text;
    return false;
}

} // namespace

QString fileErrorText(int systemError)
{
    // Several numbers share one text, and EDQUOT and EROFS count only where the platform defines
    // them; any other number gives the numbered fallback, e.g. 7 becomes the text ending in "č.
    // 7".
    switch (systemError) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return QStringLiteral("na disku není místo");
#ifdef EROFS
    case EROFS:
        return QStringLiteral("disk je jen pro čtení");
#endif
    case EACCES:
    case EPERM:
        return QStringLiteral("chybí oprávnění");
    case ENOENT:
        return QStringLiteral("soubor nebo složka neexistuje");
    case EIO:
        return QStringLiteral("chyba čtení nebo zápisu na disku");
    case EISDIR:
        return QStringLiteral("je to složka");
    case ENOTDIR:
        return QStringLiteral("v cestě stojí soubor místo složky");
    default:
        return QStringLiteral("systémová chyba č. %1").arg(systemError);
    }
}

QString lastFileErrorText(const QFile& file)
{
#ifdef Q_OS_WIN
    // On Windows the QFile's own error text is used instead of errno.
    return file.errorString();
#else
    Q_UNUSED(file);
    // errno must still hold the failing call's value, so this has to be called right after that
    // call.
    return fileErrorText(errno);
#endif
}

void setFileFaultHook(FileFaultHook hook)
{
    faultHook() = std::move(hook);
}

void setLockWaitHook(std::function<void()> hook)
{
    lockWaitHook() = std::move(hook);
}

int lockWaitLimitMs()
{
    return lockWaitLimit();
}

void setLockWaitLimitMs(int milliseconds)
{
    lockWaitLimit() = milliseconds;
}

bool writeAt(QFile& file, qint64 pos, const QByteArray& bytes, QString* error)
{
    if (const int fault = injectedFault(FileOperation::Write, file, pos))
        return fail(error, fileErrorText(fault));
#ifdef Q_OS_WIN
    // A partial write counts as a failure, just like a failed seek.
    if (!file.seek(pos) || file.write(bytes) != bytes.size())
        return fail(error, file.errorString());
    return true;
#else
    // Straight to the descriptor, so that the system's error number is ours to read.
    if (!file.flush())
        return fail(error, lastFileErrorText(file));
    qint64 done = 0;
    // pwrite may write fewer bytes than asked: of 10 bytes, if 4 are written, the next call starts
    // at pos + 4 with the remaining 6.
    while (done < bytes.size()) {
        const ssize_t written =
            ::pwrite(file.handle(), bytes.constData() + done, size_t(bytes.size() - done), off_t(pos + done));
        // A signal interrupted the call before anything was written, so the same offset is tried
        // again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            return fail(error, fileErrorText(errno));
        // Zero progress is reported as a full disk, which also keeps the loop from spinning
        // forever.
        if (written == 0)
            return fail(error, fileErrorText(ENOSPC));
        done += written;
    }
    return true;
#endif
}

bool flushToDisk(QFile& file, QString* error)
{
    // QFile's buffer goes to the descriptor first; otherwise the system sync would not cover those
    // bytes.
    if (!file.flush())
        return fail(error, lastFileErrorText(file));
    if (const int fault = injectedFault(FileOperation::Flush, file, -1))
        return fail(error, fileErrorText(fault));
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    // The Windows error number is shown raw, because fileErrorText maps errno values.
    if (!FlushFileBuffers(handle))
        return fail(error, QStringLiteral("systémová chyba č. %1").arg(GetLastError()));
#else
    if (fdatasync(file.handle()) != 0)
        return fail(error, fileErrorText(errno));
#endif
    return true;
}

FileLock::FileLock(QFile& file, int timeoutMs) : m_file(file)
{
    if (timeoutMs < 0) {
        m_locked = tryLock(true);
        return;
    }
    QElapsedTimer waited;
    waited.start();
    // Each attempt is non-blocking; with 5000 ms there are at most about 250 attempts, fewer when
    // the hook takes time.
    while (!(m_locked = tryLock(false))) {
        // A timeout of 0 gives exactly one attempt and then reports a timeout.
        if (waited.elapsed() >= timeoutMs) {
            m_timedOut = true;
            return;
        }
        if (lockWaitHook())
            lockWaitHook()();
        QThread::msleep(20);
    }
}

// One attempt, or a wait as long as it takes; false when another holder has it (or the
// file cannot be locked at all).
bool FileLock::tryLock(bool wait)
{
#ifdef Q_OS_WIN
    OVERLAPPED overlapped{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle()));
    // The lock starts at offset 0 and spans MAXDWORD,MAXDWORD bytes, which covers the whole file.
    const DWORD flags = LOCKFILE_EXCLUSIVE_LOCK | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    return LockFileEx(handle, flags, 0, MAXDWORD, MAXDWORD, &overlapped);
#else
    // Zero-initialised, l_start and l_len are 0, which locks from the start to the end of the
    // file, however far it grows.
    struct flock lock
    {
    };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        // F_SETLKW blocks until the lock is free, while F_SETLK returns at once; an interrupted
        // call is retried.
        result = fcntl(m_file.handle(), wait ? F_SETLKW : F_SETLK, &lock);
    } while (result != 0 && errno == EINTR);
    return result == 0;
#endif
}

FileLock::~FileLock()
{
    // Only a lock that was actually taken is released; a timed-out object does nothing here.
    if (!m_locked)
        return;
#ifdef Q_OS_WIN
    OVERLAPPED overlapped{};
    UnlockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle())), 0, MAXDWORD, MAXDWORD,
                 &overlapped);
#else
    struct flock lock
    {
    };
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    fcntl(m_file.handle(), F_SETLK, &lock);
#endif
}

} // namespace almarin::platform
