#pragma once

// The big diary the main window's measurements run over, and the settings store that
// points the main window at it.

#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "diary/dbftable.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

namespace almarin::bench {

// ---- the big diary ----------------------------------------------------------------------

// Czech day notes, each short enough for the 50 characters of the record text with a
// number in front of it.
inline const QStringList& czechNotes()
{
    static const QStringList notes = {
        QStringLiteral("Schůzka s paní Dvořákovou v kanceláři"),
        QStringLiteral("Zaplatit účet za elektřinu a plyn"),
        QStringLiteral("Narozeniny strýce Jiřího, koupit dárek"),
        QStringLiteral("Porada oddělení, připravit přehled čísel"),
        QStringLiteral("Vyzvednout děti ze školy ve čtvrtek"),
        QStringLiteral("Zubař v půl deváté, nezapomenout kartičku"),
        QStringLiteral("Objednat dřevo na zimu, tři metry"),
        QStringLiteral("Výlet na Šumavu s přáteli"),
        QStringLiteral("Odevzdat daňové přiznání na úřadě"),
        QStringLiteral("Vrátit knihy do knihovny, půjčit nové"),
        QStringLiteral("Servis auta: výměna oleje a pneumatik"),
        QStringLiteral("Večeře u Novákových, přinést víno"),
        QStringLiteral("Koncert v Rudolfinu, lístky v šuplíku"),
        QStringLiteral("Zalít květiny a nakrmit kočku sousedů"),
        QStringLiteral("Pohovor s uchazečem o místo účetní"),
        QStringLiteral("Úklid sklepa, odvézt starý nábytek"),
    };
    return notes;
}

// The date of record `row` of a diary of `count` records whose last record is `today`:
// one day per record, the oldest first.
inline QDate diaryDate(const QDate& today, int count, int row)
{
    return today.addDays(qint64(row) - (count - 1));
}

inline QString diaryText(int row)
{
    return QStringLiteral("%1: %2").arg(row).arg(czechNotes().at(row % czechNotes().size()));
}

// Whether `path` holds the diary that makeBigDiary() writes for `today`.
inline bool isBigDiary(const QString& path, const QDate& today, int count)
{
    QString error;
    const auto table = DbfTable::open(path, TableLayout::diary(), &error);
    if (!table || table->rowCount() != count)
        return false;
    const int date = table->fieldIndex(QStringLiteral("DATUM"));
    return table->value(count - 1, date).toDate() == today &&
           table->value(0, date).toDate() == diaryDate(today, count, 0);
}

// Writes a diary of `count` records ending on `today` into `folder` (its diary file
// name), through the engine: the table is created empty and every record appended. The
// records are written on a memory file system when there is one (every append is
// flushed to the disk) and the finished file is moved into place. A diary that is
// already there for the same day and size is kept. Empty on success, else the error.
inline QString makeBigDiary(const QString& folder, const QDate& today, int count)
{
    const QString target = DataFilePath(folder, kDiaryFileName);
    if (isBigDiary(target, today, count))
        return QString();
    if (!QDir().mkpath(folder))
        return QStringLiteral("cannot create %1").arg(folder);

    const QString scratchBase =
        QFileInfo(QStringLiteral("/dev/shm")).isWritable() ? QStringLiteral("/dev/shm") : folder;
    QTemporaryDir scratch(scratchBase + QStringLiteral("/almarin-diary-XXXXXX"));
    if (!scratch.isValid())
        return QStringLiteral("cannot create a scratch folder in %1").arg(scratchBase);
    const QString built = scratch.filePath(kDiaryFileName);
    QString error;
    const QList<FieldDefinition> fields = {
        {QStringLiteral("DATUM"), FieldType::Date, 8},
        {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
        {QStringLiteral("ZÁZNAM"), FieldType::Character, 50},
    };
    if (!DbfTable::create(built, fields, kLanguageDriverCp1250, &error))
        return error;
    auto table = DbfTable::open(built, TableLayout::diary(), &error);
    if (!table)
        return error;
    for (int row = 0; row < count; ++row) {
        // Every seventh day carries the alert mark, never today (its message would wait
        // for an answer at every start).
        const bool alert = row % 7 == 3 && row != count - 1;
        if (table->append({diaryDate(today, count, row), alert, diaryText(row)}, &error) < 0)
            return error;
    }
    table.reset();

    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    if (!QFile::copy(built, part))
        return QStringLiteral("cannot copy the diary to %1").arg(part);
    QFile::remove(target);
    if (!QFile::rename(part, target))
        return QStringLiteral("cannot move the diary to %1").arg(target);
    return QString();
}

// Points the settings store at `iniPath` and stores what a start straight into the main
// window over `dataFolder` needs: the data folder, no first-start paths dialog, no
// splash, no sign-in window.
inline bool writeStartSettings(const QString& iniPath, const QString& dataFolder)
{
    useSettingsFile(iniPath);
    return keys::DataFolder.write(dataFolder) && keys::FirstStart.write(QStringLiteral("False")) &&
           keys::ShowSplash.write(QStringLiteral("0")) && keys::ShowSignIn.write(QStringLiteral("False"));
}

} // namespace almarin::bench
