#pragma once

#include "diary/codepages.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>
#include <memory>

namespace almarin {

enum class FieldType : char { Character = 'C', Date = 'D', Logical = 'L' };

// A field as the file describes it.
struct FieldInfo
{
    QString name;
    FieldType type = FieldType::Character;
    int length = 0;
    int offset = 0; // from the start of the record, after the deletion flag
};

// What a table must hold: its fields by position, with their types and names. Names
// match without regard to case, and also with their non-ASCII letters written as plain
// letters or as "_" (ZÁZNAM, ZAZNAM, Z_ZNAM). Widths are whatever the file has.
struct TableLayout
{
    struct Field
    {
        QString name;
        FieldType type;
    };
    QList<Field> fields;

    static TableLayout diary();    // DATUM D, UPOZORNIT L, ZÁZNAM C
    static TableLayout nameDays(); // DATUM C, SVÁTEK C
};

// Whether a field name read from a file stands for the expected one: equal without
// regard to case, or with the expected name's non-ASCII letters written as their plain
// letters or as "_".
bool fieldNameMatches(const QString& expected, const QString& actual);

// A field of a table to be created.
struct FieldDefinition
{
    QString name;
    FieldType type;
    int length;
};

inline constexpr quint8 kLanguageDriverCp1250 = 0xC8;

// Row numbers kept by a table, in ascending order: a view that stays valid until the
// table next changes (a write, a reload or its end).
class RowRange
{
  public:
    RowRange() = default;
    RowRange(const int* first, const int* last) : m_first(first), m_last(last) {}
    const int* begin() const { return m_first; }
    const int* end() const { return m_last; }
    int size() const { return int(m_last - m_first); }
    bool isEmpty() const { return m_first == m_last; }

  private:
    const int* m_first = nullptr;
    const int* m_last = nullptr;
};

// Values: a D field reads as QDate (a null QDate for eight blanks), an L field as bool
// or as an invalid QVariant (blank or "?"), a C field as QString without its trailing
// blanks.
//
// A dBASE III table (version 0x03, no memo) read whole into memory and written record by
// record. Every write is on the disk before the call returns, and each write first reads
// the header again under a file lock, so that records appended by another writer are
// never overwritten. Deleted records stay in the file with their flag set.
class DbfTable
{
  public:
    // Opens and checks a table; null with an error text naming the file and the fault.
    static std::unique_ptr<DbfTable> open(const QString& path, const TableLayout& layout, QString* error);
    // Creates an empty table; refuses to overwrite an existing file.
    static bool create(const QString& path, const QList<FieldDefinition>& fields, quint8 languageDriver,
                       QString* error);

    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    const QString& path() const;
    const QList<FieldInfo>& fields() const;
    quint8 languageDriver() const;
    // The field with this name, matched against the layout's names and the file's names
    // as fieldNameMatches() does; -1 when absent.
    int fieldIndex(const QString& name) const;

    int rowCount() const; // records in the file, deleted ones included
    bool isDeleted(int row) const;
    QVariant value(int row, int field) const;
    QVector<QVariant> record(int row) const;
    // A C field's bytes as stored, without trailing blanks, in codePage(): for reading many
    // records without making a value of each. Null for another field or an invalid row.
    const char* textBytes(int row, int field, int* length) const;
    CodePage codePage() const;

    // Checks a value against its field: the type, and a text that fits the field's width
    // in the table's code page.
    bool accepts(int field, const QVariant& value, QString* error) const;

    // The new row's number, or -1 with an error.
    int append(const QVector<QVariant>& values, QString* error);
    bool update(int row, const QVector<QVariant>& values, QString* error);
    bool markDeleted(int row, QString* error);

    // Reads the header again and takes in the records that other writers added.
    // The rows already known keep their numbers.
    bool reload(QString* error);

    // The rows (in stored order, deleted ones left out) whose field `field` is a D field
    // equal to `date` (a null date: the blank ones). Kept right on every append, update,
    // delete and reload; found by a binary search.
    RowRange rowsWithDate(int field, const QDate& date) const;

    // Counters that tell a cursor what changed since it last looked: changeCount() grows
    // with every append, deletion and reload, reloadCount() with every reload.
    quint64 changeCount() const;
    quint64 reloadCount() const;

  private:
    DbfTable();
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace almarin
