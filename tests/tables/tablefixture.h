/*
 * Builds small .dbf tables for the table tests: each helper creates a file with fixed fields and
 * the cp1250 language driver, opens it with the matching layout and appends the rows in order.
 * DiaryFixture keeps a diary file in a temporary folder of its own and one RecordSet open on it,
 * and it can open more independent record sets on the same file.
 */
#pragma once

// Small diary and name-day tables in a temporary folder for the table tests.

#include "diary/dbftable.h"
#include "diary/recordset.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

namespace almarin::testing {

// One diary record; the alert flag is off unless given.
struct DiaryRow
{
    QDate date;
    QString text;
    bool alert = false;
};

// Returns false with the reason in `error` at the first step that fails; rows appended before a
// failure stay in the file.
inline bool CreateDiaryTable(const QString& path, const std::vector<DiaryRow>& rows, QString* error)
{
    // The field order matches the order of the appended values, date, alert and text; the text
    // field's width of 50 is what makes 51 characters a refused edit in the tests.
    if (!DbfTable::create(path,
                          {{QStringLiteral("DATUM"), FieldType::Date, 8},
                           {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                           {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                          kLanguageDriverCp1250, error))
        return false;
    std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), error);
    if (!table)
        return false;
    for (const DiaryRow& row : rows) {
        // A negative result from append means the row was not stored.
        if (table->append({row.date, row.alert, row.text}, error) < 0)
            return false;
    }
    return true;
}

inline bool CreateNameDayTable(const QString& path, const std::vector<std::pair<QString, QString>>& rows,
                               QString* error)
{
    // Here DATUM is text of 6 characters, holding day and month such as "24.12.", not a date
    // field.
    if (!DbfTable::create(path,
                          {{QStringLiteral("DATUM"), FieldType::Character, 6},
                           {QStringLiteral("SVÁTEK"), FieldType::Character, 40}},
                          kLanguageDriverCp1250, error))
        return false;
    std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::nameDays(), error);
    if (!table)
        return false;
    for (const auto& row : rows) {
        if (table->append({row.first, row.second}, error) < 0)
            return false;
    }
    return true;
}

// A diary table in a folder of its own, opened as one record set.
class DiaryFixture
{
  public:
    // EXPECT rather than ASSERT, since a constructor cannot return from the test; after a failure
    // `records` may be null.
    explicit DiaryFixture(const std::vector<DiaryRow>& rows)
    {
        QString error;
        EXPECT_TRUE(CreateDiaryTable(path(), rows, &error)) << error.toStdString();
        records = RecordSet::open(path(), TableLayout::diary(), &error);
        EXPECT_TRUE(records) << error.toStdString();
    }
    QString path() const { return QDir(dir.path()).filePath(QStringLiteral("Deník.dbf")); }
    // Each call opens a new record set independent of `records`; it is null on failure, and the
    // error text is dropped.
    std::shared_ptr<RecordSet> openAgain() const
    {
        QString error;
        return RecordSet::open(path(), TableLayout::diary(), &error);
    }

    // Declared before `records`, so the folder exists when the constructor asks for path(), and it
    // is removed only after the record set is gone.
    QTemporaryDir dir;
    std::shared_ptr<RecordSet> records;
};

} // namespace almarin::testing
