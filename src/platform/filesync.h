#pragma once

#include <QString>

class QFile;

namespace almarin::platform {

// Forces the data of an open file to the disk (fdatasync, FlushFileBuffers on Windows).
bool flushToDisk(QFile& file, QString* error = nullptr);

// An exclusive lock on a whole open file, held while the object lives, so that two
// writers never interleave their writes (fcntl locks, LockFileEx on Windows).
class FileLock
{
public:
    explicit FileLock(QFile& file);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool isLocked() const { return m_locked; }

private:
    QFile& m_file;
    bool m_locked = false;
};

} // namespace almarin::platform
