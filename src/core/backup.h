#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace almarin {

// The diary's daily copies live in this folder of the data folder, one a day, named
// "Deník RRRR-MM-DD.dbf"; the newest kBackupsKept stay.
inline const QString kBackupFolderName = QStringLiteral("Zálohy");
inline constexpr int kBackupsKept = 30;

struct BackupResult
{
    enum class Outcome {
        Written,   // a new copy is in place
        NotNeeded, // today has its copy, the newest copy is the same, or there is no diary
        Failed,    // nothing was written; `error` says why
    };
    Outcome outcome = Outcome::NotNeeded;
    QString path;  // the copy written
    QString error; // the system's reason when it failed
};

// The name of the copy taken on `day`.
QString BackupFileName(QDate day);

// The copies in `backupFolder`, oldest first (by the day in their names).
QStringList BackupFiles(const QString& backupFolder);

// Copies the diary table of `dataFolder` into its backup folder as the copy of `today`:
// read under the table's lock, so that no writer is halfway through a change, then
// written under a temporary name, flushed and renamed into place. Copies beyond the newest
// kBackupsKept are removed only after that. The diary itself is never written.
BackupResult BackUpDiary(const QString& dataFolder, QDate today);

} // namespace almarin
