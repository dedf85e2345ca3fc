/*
 * Builds small DBF tables at a given path for tests: each writer deletes any old file, creates the
 * table with fixed fields and the CP1250 language driver, opens it with the matching layout and
 * appends the rows in list order. A failing step is recorded with ADD_FAILURE, which does not stop
 * the test, and the writer returns false, so callers must check the result themselves.
 */
#pragma once

// Small diary and name-day tables written through the engine, for tests of the searches
// and the week.

#include "diary/dbftable.h"
#include "namedays/namedays.h"

#include <QDate>
#include <QFile>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace almarin::testing {

struct DiaryRow
{
    QDate date;
    QString text;
    bool alert = false;
};

// Fields are a date, an alert flag and a 50-character text; each row is appended as date, alert,
// text to match that field order, and rows stay in list order, not date order.
inline bool WriteDiaryTable(const QString& path, const QList<DiaryRow>& rows)
{
    QFile::remove(path);
    QString error;
    const QList<FieldDefinition> fields = {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                           {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                           {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}};
    if (!DbfTable::create(path, fields, kLanguageDriverCp1250, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    const std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), &error);
    if (!table) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    for (const DiaryRow& row : rows) {
        if (table->append({row.date, row.alert, row.text}, &error) < 0) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
    }
    return true;
}

// The shipped name-day table copied to `path`: every day of a leap year ("29.2." included)
// in calendar order with the names of the built-in calendar (its own test checks that).
inline bool CopyShippedNameDayTable(const QString& path)
{
    // QFile::copy does not overwrite an existing file, hence the removal; setting the permissions
    // makes the copy writable by its owner whatever the source's permissions are.
    QFile::remove(path);
    const bool copied = QFile::copy(QStringLiteral(ALMARIN_SOURCE_DIR "/data/Svákty.dbf"), path) &&
                        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_TRUE(copied) << path.toStdString();
    return copied;
}

// The day is a text field of up to 10 characters, so days such as "29.2." or "6.1.2004" are stored
// exactly as written; the names field holds up to 60 characters.
inline bool WriteNameDayTable(const QString& path, const QList<QPair<QString, QString>>& rows)
{
    QFile::remove(path);
    QString error;
    const QList<FieldDefinition> fields = {{QStringLiteral("DATUM"), FieldType::Character, 10},
                                           {QStringLiteral("SVÁTEK"), FieldType::Character, 60}};
    if (!DbfTable::create(path, fields, kLanguageDriverCp1250, &error)) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    const std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::nameDays(), &error);
    if (!table) {
        ADD_FAILURE() << error.toStdString();
        return false;
    }
    for (const auto& [day, names] : rows) {
        if (table->append({day, names}, &error) < 0) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
    }
    return true;
}

} // namespace almarin::testing
