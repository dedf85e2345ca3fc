#pragma once

// The bytes of a dBASE III table: the header and its field descriptors, the records and
// their values, checked as they are read. Internal to the diary engine.

#include "diary/codepages.h"
#include "diary/dbftable.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <algorithm>
#include <limits>
#include <vector>

namespace almarin::dbf {

constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
constexpr quint8 kVersionDbase3 = 0x03;
// A table is read whole into memory; a bigger file (some 9 million records of a diary) is
// no table of this program's and would not fit.
constexpr qint64 kLargestFile = qint64(512) * 1024 * 1024;

inline quint32 readU32(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

inline quint16 readU16(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint16(u[0] | u[1] << 8);
}

inline void writeU32(char* p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((value >> (8 * i)) & 0xFF);
}

inline void writeU16(char* p, quint16 value)
{
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
}

enum class DateBytes { Valid, Blank, Invalid };

constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int daysInMonth(int year, int month)
{
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The julian day number of a day of the Gregorian calendar, years 1 to 9999.
constexpr qint32 julianDayOf(int year, int month, int day)
{
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

static_assert(julianDayOf(1970, 1, 1) == 2440588);
static_assert(julianDayOf(2000, 2, 29) == 2451604);

constexpr qint32 kFirstStoredDay = julianDayOf(1, 1, 1);
constexpr qint32 kLastStoredDay = julianDayOf(9999, 12, 31);
// The index's key for a blank date; below every day a D field can hold.
constexpr qint32 kBlankDay = std::numeric_limits<qint32>::min();

// Eight digits YYYYMMDD of a real date, or eight blanks (eight zeros, as some programs
// write, also mean no date). A real date gives its julian day, a blank one kBlankDay.
DateBytes parseDateBytes(const char* p, qint32* julianDay);

// The index's key for a date that a D field may hold; false for a date beyond them.
bool dayKey(const QDate& date, qint32* key);

enum class Logical { True, False, None, Invalid };

Logical parseLogicalByte(char c);

// "Tabulka „path“: fault." for an error text; setError() puts it where the caller wants it.
QString tableError(const QString& path, const QString& fault);
void setError(QString* error, const QString& path, const QString& fault);

// What the header and the field descriptors say.
struct Header
{
    quint8 languageDriver = kLanguageDriverCp1250;
    CodePage codePage = CodePage::Cp1250;
    int headerLength = 0;
    int recordLength = 0;
    quint32 storedCount = 0;
    QList<FieldInfo> fields;
    QByteArray structure; // the bytes that fix the layout of the file
};

// Checks the header in `head` (at least the first 32 bytes of a file of `fileSize` bytes;
// the whole header when it is that long) and reads the field descriptors.
bool parseHeader(const QByteArray& head, qint64 fileSize, Header* out, QString* fault);

// Checks that the fields are those the layout asks for.
bool checkLayout(const Header& header, const TableLayout& layout, QString* fault);

// Checks a record's deletion flag and, for a record not deleted, its D and L bytes; the
// days of its D fields go into `days` (by field).
bool checkRecord(const char* record, const QList<FieldInfo>& fields, int row, qint32* days, QString* fault);

// An edit of a stored record goes first, whole and with a checksum, behind the file's end
// mark; only then into the record itself. A kill can cut the write into the record at a
// page boundary (a new date before an old text); whoever next reads the file under its
// lock completes the record from this copy. Other programs read no further than the end
// mark.
QByteArray pendingEditBlock(int row, const QByteArray& record);

struct PendingEdit
{
    int row = -1;
    QByteArray record;
};

// A complete pending edit at the end of the file, or none (row -1). `bytes` are the last
// bytes of the file, the first of them at `start`. Its row lies before the block, its
// record is sound.
PendingEdit findPendingEdit(const QByteArray& bytes, qint64 start, const Header& header);

// How many records of `data` (starting at row `firstRow`) belong to the table: the first
// `counted` must all be sound; after them every complete sound record is one that a
// writer stored before it could count it, and the rest is a torn write. Each record that
// belongs and is not deleted goes to found(row, days of its fields by field).
template <class Found>
bool countRecords(const char* data, qint64 size, int recordLength, const QList<FieldInfo>& fields,
                  int firstRow, qint64 counted, int* total, QString* fault, Found&& found)
{
    std::vector<qint32> days(size_t(fields.size()), kBlankDay);
    qint64 n = 0;
    for (; n < counted; ++n) {
        const char* record = data + n * recordLength;
        if (!checkRecord(record, fields, firstRow + int(n), days.data(), fault))
            return false;
        if (record[0] != kDeletedFlag)
            found(firstRow + int(n), days.data());
    }
    while ((n + 1) * recordLength <= size && firstRow + n < std::numeric_limits<int>::max()) {
        const char* record = data + n * recordLength;
        if (!checkRecord(record, fields, firstRow + int(n), days.data(), nullptr))
            break;
        if (record[0] != kDeletedFlag)
            found(firstRow + int(n), days.data());
        ++n;
    }
    *total = int(n);
    return true;
}

} // namespace almarin::dbf
