#include "core/backup.h"

#include "core/datafolder.h"
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <memory>

namespace almarin {

namespace {

BackupResult failed(const QString& reason)
{
    return {BackupResult::Outcome::Failed, QString(), reason};
}

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

// The whole diary as one consistent piece. Where the user may write to the table it is
// opened for writing too (nothing is written) and locked, as every writer locks it; a
// table the user may only read is read as it is.
bool readDiary(const QString& path, QByteArray* content, QString* error)
{
    QFile file(path);
    std::unique_ptr<platform::FileLock> lock;
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        lock = std::make_unique<platform::FileLock>(file);
        if (!lock->isLocked()) {
            *error = QStringLiteral("soubor %1 nelze zamknout").arg(nativePath(path));
            return false;
        }
    } else if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("soubor %1 nelze číst (%2)").arg(nativePath(path), file.errorString());
        return false;
    }
    *content = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("soubor %1 nelze číst (%2)").arg(nativePath(path), file.errorString());
        return false;
    }
    return true;
}

bool sameContent(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.size() == content.size() && file.readAll() == content;
}

// Writes `content` under a temporary name beside `target`, flushes it to the disk and
// renames it into place: a copy is there whole or not at all.
bool writeWhole(const QString& target, const QByteArray& content, QString* error)
{
    QTemporaryFile out(target + QStringLiteral(".XXXXXX"));
    if (!out.open()) {
        *error = QStringLiteral("soubor %1 nelze vytvořit (%2)").arg(nativePath(target), out.errorString());
        return false;
    }
    QString fault;
    if (out.write(content) != content.size() || !platform::flushToDisk(out, &fault)) {
        *error = QStringLiteral("soubor %1 nelze zapsat (%2)")
                     .arg(nativePath(target), fault.isEmpty() ? out.errorString() : fault);
        return false;
    }
    out.close();
    if (!QFile::rename(out.fileName(), target)) {
        *error = QStringLiteral("soubor %1 nelze vytvořit").arg(nativePath(target));
        return false;
    }
    out.setAutoRemove(false);
    return true;
}

void removeBeyondKept(const QString& backupFolder)
{
    const QStringList files = BackupFiles(backupFolder);
    for (qsizetype i = 0; i + kBackupsKept < files.size(); ++i)
        QFile::remove(DataFilePath(backupFolder, files.at(i)));
}

} // namespace

QString BackupFileName(QDate day)
{
    return QStringLiteral("Deník %1.dbf").arg(day.toString(Qt::ISODate));
}

QStringList BackupFiles(const QString& backupFolder)
{
    static const QRegularExpression name(QStringLiteral("^Deník (\\d{4}-\\d{2}-\\d{2})\\.dbf$"));
    QStringList files;
    const QStringList entries = QDir(backupFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch() && QDate::fromString(match.captured(1), Qt::ISODate).isValid())
            files << entry;
    }
    return files; // the ISO dates in the names sort by day
}

BackupResult BackUpDiary(const QString& dataFolder, QDate today)
{
    const QString diary = DataFilePath(dataFolder, kDiaryFileName);
    if (!QFileInfo(diary).isFile())
        return {};
    const QString backupFolder = DataFilePath(dataFolder, kBackupFolderName);
    const QString target = DataFilePath(backupFolder, BackupFileName(today));
    if (QFileInfo::exists(target))
        return {};
    if (!QDir().mkpath(backupFolder))
        return failed(QStringLiteral("složku %1 nelze vytvořit").arg(nativePath(backupFolder)));

    QByteArray content;
    QString error;
    if (!readDiary(diary, &content, &error))
        return failed(error);
    const QStringList existing = BackupFiles(backupFolder);
    if (!existing.isEmpty() && sameContent(DataFilePath(backupFolder, existing.last()), content))
        return {};
    if (!writeWhole(target, content, &error))
        return failed(error);
    removeBeyondKept(backupFolder);
    return {BackupResult::Outcome::Written, target, QString()};
}

} // namespace almarin
