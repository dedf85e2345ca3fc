#include "platform/filesync.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace almarin::platform {

bool flushToDisk(QFile& file, QString* error)
{
    if (!file.flush()) {
        if (error)
            *error = file.errorString();
        return false;
    }
#ifdef Q_OS_WIN
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    if (!FlushFileBuffers(handle)) {
        if (error)
            *error = QStringLiteral("FlushFileBuffers failed (%1)").arg(GetLastError());
        return false;
    }
#else
    if (fdatasync(file.handle()) != 0) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#endif
    return true;
}

FileLock::FileLock(QFile& file) : m_file(file)
{
#ifdef Q_OS_WIN
    OVERLAPPED overlapped{};
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
    m_locked = LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &overlapped);
#else
    struct flock lock{};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    int result;
    do {
        result = fcntl(file.handle(), F_SETLKW, &lock);
    } while (result != 0 && errno == EINTR);
    m_locked = result == 0;
#endif
}

FileLock::~FileLock()
{
    if (!m_locked)
        return;
#ifdef Q_OS_WIN
    OVERLAPPED overlapped{};
    UnlockFileEx(reinterpret_cast<HANDLE>(_get_osfhandle(m_file.handle())), 0, MAXDWORD, MAXDWORD, &overlapped);
#else
    struct flock lock{};
    lock.l_type = F_UNLCK;
    lock.l_whence = SEEK_SET;
    fcntl(m_file.handle(), F_SETLK, &lock);
#endif
}

} // namespace almarin::platform
