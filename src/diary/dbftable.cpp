/*
 * Reads and writes a dBASE III table whose fields are text (C), dates (D) and logical values (L),
 * holding all records in one in-memory byte buffer in DbfTable::Impl. open() locks the file and
 * calls load(), which parses the header, checks it against an expected TableLayout, validates the
 * records and builds one DateIndex per D field, sorted by julian day and then row. append, update
 * and markDeleted go through openForWrite, which locks the file, refuses a changed structure and
 * first takes in records that other writers appended. Record bytes are written and flushed before
 * fixHeader rewrites the header's count and date, so a reader may find complete, sound records
 * beyond the count and accepts them. A partial tail left by a torn write is cut off or
 * overwritten.
 */
#include "diary/dbftable.h"

#include "diary/codepages.h"
#include "platform/clock.h"
#include "platform/filesync.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <limits>
#include <vector>

namespace almarin {

namespace {

// Both the fixed header and each field descriptor are 32 bytes; the descriptors start right after
// the fixed header.
constexpr int kFileHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// kHeaderEnd closes the descriptor list. kFileEnd is the byte written after the last record.
constexpr char kHeaderEnd = 0x0D;
constexpr char kFileEnd = 0x1A;
// The first byte of a record. A byte other than these two makes checkRecord reject the record.
constexpr char kLiveFlag = ' ';
constexpr char kDeletedFlag = '*';
// parseHeader accepts no other version byte.
constexpr quint8 kVersionDbase3 = 0x03;

// Little-endian, as the header stores its counts and lengths. Bytes are read unsigned so values
// above 0x7F don't sign-extend; bytes 01 02 00 00 give 513.
quint32 readU32(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint32(u[0]) | quint32(u[1]) << 8 | quint32(u[2]) << 16 | quint32(u[3]) << 24;
}

quint16 readU16(const char* p)
{
    const auto* u = reinterpret_cast<const uchar*>(p);
    return quint16(u[0] | u[1] << 8);
}

// The inverse of readU32, lowest byte first: 513 becomes 01 02 00 00.
void writeU32(char* p, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = char((value >> (8 * i)) & 0xFF);
}

void writeU16(char* p, quint16 value)
{
    p[0] = char(value & 0xFF);
    p[1] = char(value >> 8);
}

// Two upper-case hex digits for messages; 13 becomes "0x0D".
QString hexByte(uchar byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// The bytes of a field as readable text for an error message.
QString shownBytes(const char* p, int length)
{
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<uchar>(p[i]);
        // Printable ASCII stays as it is. Any other byte shows as \xNN with two lower-case hex
        // digits, so a tab appears as \x09.
        if (byte >= 0x20 && byte < 0x7F)
            text += QChar(byte);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

// The result of parseDateBytes: a real date, no date, or bytes that are neither.
enum class DateBytes { Valid, Blank, Invalid };

// The Gregorian rule: 1900 is not a leap year, 2000 is.
constexpr bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// month must be 1 to 12 because lengths is indexed by month - 1. parseDateBytes checks the month
// before calling.
constexpr int daysInMonth(int year, int month)
{
    constexpr int lengths[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : lengths[month - 1];
}

// The julian day number of a day of the Gregorian calendar, years 1 to 9999.
constexpr qint32 julianDayOf(int year, int month, int day)
{
    // a is 1 for January and February, so the year counts from March and the leap day falls at its
    // end. For 1970-01-01: a = 1, y = 6769, m = 10, day term 1 + 306, and the sum gives 2440588.
    const int a = (14 - month) / 12;
    const int y = year + 4800 - a;
    const int m = month + 12 * a - 3;
    return day + (153 * m + 2) / 5 + 365 * y + y / 4 - y / 100 + y / 400 - 32045;
}

// Checked at compile time: the Unix epoch day and a leap day.
static_assert(julianDayOf(1970, 1, 1) == 2440588);
static_assert(julianDayOf(2000, 2, 29) == 2451604);

// The days that four year digits can hold. dayKey refuses dates outside them.
constexpr qint32 kFirstStoredDay = julianDayOf(1, 1, 1);
constexpr qint32 kLastStoredDay = julianDayOf(9999, 12, 31);
// The index's key for a blank date; below every day a D field can hold.
constexpr qint32 kBlankDay = std::numeric_limits<qint32>::min();

// Eight digits YYYYMMDD of a real date, or eight blanks (eight zeros, as some programs
// write, also mean no date). A real date gives its julian day, a blank one kBlankDay.
DateBytes parseDateBytes(const char* p, qint32* julianDay)
{
    unsigned digits[8];
    unsigned beyond = 0; // above 9 when some byte is no digit
    for (int i = 0; i < 8; ++i) {
        // A byte below '0' wraps to a large unsigned value, so the single test > 9 catches bytes
        // on both sides of the digits.
        digits[i] = unsigned(uchar(p[i])) - unsigned('0');
        beyond |= digits[i] > 9 ? digits[i] : 0;
    }
    // Some byte is no digit. Eight blanks mean no date; any other mix, such as "2024    ", is
    // Invalid.
    if (beyond != 0) {
        if (std::all_of(p, p + 8, [](char c) { return c == ' '; })) {
            *julianDay = kBlankDay;
            return DateBytes::Blank;
        }
        return DateBytes::Invalid;
    }
    const int year = int(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
    const int month = int(digits[4] * 10 + digits[5]);
    const int day = int(digits[6] * 10 + digits[7]);
    if (year == 0 && month == 0 && day == 0) {
        *julianDay = kBlankDay;
        return DateBytes::Blank;
    }
    // Impossible dates fail: 20230229 (2023 is no leap year), month 13, or year 0 with a real
    // month. Short-circuit evaluation reaches daysInMonth only once month is 1 to 12.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return DateBytes::Invalid;
    *julianDay = julianDayOf(year, month, day);
    return DateBytes::Valid;
}

// The index's key for a date that a D field may hold; false for a date beyond them.
bool dayKey(const QDate& date, qint32* key)
{
    // A null or otherwise invalid QDate maps to kBlankDay, so rowsWithDate with such a date finds
    // the rows whose D field is blank.
    if (!date.isValid()) {
        *key = kBlankDay;
        return true;
    }
    // toJulianDay is 64-bit. The range check comes before the narrowing to qint32, so the
    // narrowing can't overflow.
    const qint64 julianDay = date.toJulianDay();
    if (julianDay < kFirstStoredDay || julianDay > kLastStoredDay)
        return false;
    *key = qint32(julianDay);
    return true;
}

// The index of the dates of one D field: the records not deleted, ordered by day and,
// for one day, by row. Days and rows are kept side by side, so that the rows of one day
// form one stretch of `rows`.
struct DateIndex
{
    // Ascending once ordered. rows[i] is the row that holds days[i].
    std::vector<qint32> days;
    std::vector<int> rows;
    bool ordered = true; // false after push() put an entry out of order, until finish()

    // Where the entry (day, row) is or belongs.
    size_t place(qint32 day, int row) const
    {
        // Narrows to the stretch of equal days, then searches the rows inside it, which works
        // because rows ascend within one day. With days {5,7,7,9} and rows {2,1,4,0}, place(7,3)
        // finds the stretch at indices 1 and 2 and returns 2.
        const auto first = std::lower_bound(days.begin(), days.end(), day);
        const auto last = std::upper_bound(first, days.end(), day);
        const auto from = rows.begin() + (first - days.begin());
        const auto to = rows.begin() + (last - days.begin());
        return size_t(std::lower_bound(from, to, row) - rows.begin());
    }
    bool isLast(qint32 day, int row) const
    {
        // True when (day, row) sorts after the last entry, so it can go at the end without a
        // search. An equal pair is not last.
        return days.empty() || days.back() < day || (days.back() == day && rows.back() < row);
    }
    // Adds an entry at the end, where it stays until finish() orders the index.
    void push(qint32 day, int row)
    {
        // One entry out of order keeps the flag false until finish().
        ordered = ordered && isLast(day, row);
        days.push_back(day);
        rows.push_back(row);
    }
    // Orders the entries once after a series of push().
    void finish()
    {
        // Nothing to sort when the pushes came in order, for example in a file whose dates rise
        // with the row number.
        if (ordered)
            return;
        // Day and row in one key that sorts as the pair does.
        std::vector<quint64> keys(days.size());
        for (size_t i = 0; i < days.size(); ++i)
            keys[i] = quint64(quint32(days[i]) ^ 0x80000000u) << 32 | quint32(rows[i]);
        std::sort(keys.begin(), keys.end());
        for (size_t i = 0; i < keys.size(); ++i) {
            // Undoes the flip to get the signed day back.
            days[i] = qint32(quint32(keys[i] >> 32) ^ 0x80000000u);
            rows[i] = int(quint32(keys[i]));
        }
        ordered = true;
    }
    // Adds an entry in its place.
    void insert(qint32 day, int row)
    {
        // Appending needs no search, as when a new row gets the highest row number.
        if (isLast(day, row)) {
            days.push_back(day);
            rows.push_back(row);
            return;
        }
        const size_t at = place(day, row);
        // A pair already present is not added twice.
        if (at < days.size() && days[at] == day && rows[at] == row)
            return;
        days.insert(days.begin() + qsizetype(at), day);
        rows.insert(rows.begin() + qsizetype(at), row);
    }
    void remove(qint32 day, int row)
    {
        const size_t at = place(day, row);
        // Does nothing when the pair is absent.
        if (at == days.size() || days[at] != day || rows[at] != row)
            return;
        days.erase(days.begin() + qsizetype(at));
        rows.erase(rows.begin() + qsizetype(at));
    }
};

enum class Logical { True, False, None, Invalid };

// Either letter case is accepted. A blank or '?' means no value. Any other byte makes checkRecord
// reject the record, and value() returns an empty QVariant for it.
Logical parseLogicalByte(char c)
{
    switch (c) {
    case 'T':
    case 't':
    case 'Y':
    case 'y':
        return Logical::True;
    case 'F':
    case 'f':
    case 'N':
    case 'n':
        return Logical::False;
    case ' ':
    case '?':
        return Logical::None;
    default:
        return Logical::Invalid;
    }
}

QString typeName(FieldType type)
{
    // parseHeader casts the descriptor's type byte to FieldType, so the value is the type letter,
    // shown here as one character.
    return QString(QChar(static_cast<char>(type)));
}

QString describeLayout(const TableLayout& layout)
{
    // Lists the expected fields as NAME (T) for the field-count message of checkLayout.
    QStringList parts;
    for (const auto& field : layout.fields)
        parts << QStringLiteral("%1 (%2)").arg(field.name, typeName(field.type));
    return parts.join(QStringLiteral(", "));
}

QString tableError(const QString& path, const QString& fault)
{
    // Messages name the table by its native path and append the fault.
    return QStringLiteral("Tabulka „%1“: %2.").arg(QDir::toNativeSeparators(path), fault);
}

void setError(QString* error, const QString& path, const QString& fault)
{
    // error may be null. Such callers get only the return value.
    if (error)
        *error = tableError(path, fault);
}

QChar plainLetter(QChar c)
{
    // NFD splits an accented letter into base and combining mark, and the first code point is
    // kept: Á gives A, Ž gives Z.
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? c : decomposed.at(0);
}

// What the header and the field descriptors say.
struct Header
{
    quint8 languageDriver = kLanguageDriverCp1250;
    CodePage codePage = CodePage::Cp1250;
    int headerLength = 0;
    int recordLength = 0;
    // The header's record count. Sound records beyond it may still belong to the table (see
    // countRecords).
    quint32 storedCount = 0;
    QList<FieldInfo> fields;
    QByteArray structure; // the bytes that fix the layout of the file
};

// The bytes that must stay the same while a table is open: header and record lengths,
// the language driver and the field descriptors.
QByteArray structureBytes(const QByteArray& head, int headerLength)
{
    // Bytes 8 to 11 hold the header and record lengths and byte 29 the language driver; the
    // descriptors run from byte 32 to headerLength. The count (bytes 4 to 7) and the date (1 to 3)
    // are left out, so other writers' appends don't count as a change of structure.
    QByteArray bytes = head.mid(8, 4);
    bytes += head.at(29);
    bytes += head.mid(kFileHeaderSize, headerLength - kFileHeaderSize);
    return bytes;
}

// Checks the header in `head` (at least the first 32 bytes of a file of `fileSize` bytes;
// the whole header when it is that long) and reads the field descriptors.
bool parseHeader(const QByteArray& head, qint64 fileSize, Header* out, QString* fault)
{
    // The checks go from size to version to declared lengths to each descriptor, so each later
    // read stays within head.
    if (fileSize < kFileHeaderSize || head.size() < kFileHeaderSize) {
        *fault = QStringLiteral("soubor je kratší než hlavička tabulky dBASE (%1 bajtů)").arg(fileSize);
        return false;
    }
    const char* h = head.constData();
    if (static_cast<quint8>(h[0]) != kVersionDbase3) {
        *fault = QStringLiteral("není to tabulka dBASE III bez poznámkového souboru (první bajt je %1, "
                                "očekává se 0x03)")
                     .arg(hexByte(static_cast<uchar>(h[0])));
        return false;
    }
    out->storedCount = readU32(h + 4);
    out->headerLength = readU16(h + 8);
    out->recordLength = readU16(h + 10);
    // The language driver picks the code page, which decodes field names here and field text
    // later.
    out->languageDriver = static_cast<quint8>(h[29]);
    out->codePage = codePageForLanguageDriver(out->languageDriver);

    // The smallest header holds the fixed part, one descriptor and the end mark: 32 + 32 + 1 = 65
    // bytes.
    constexpr int smallest = kFileHeaderSize + kDescriptorSize + 1;
    if (out->headerLength < smallest) {
        *fault = QStringLiteral("hlavička udává svou délku %1 bajtů, nejméně jich musí být %2")
                     .arg(out->headerLength)
                     .arg(smallest);
        return false;
    }
    if (out->headerLength > fileSize) {
        *fault =
            QStringLiteral("hlavička udává svou délku %1 bajtů, ale soubor má jen %2 bajtů (je zkrácený)")
                .arg(out->headerLength)
                .arg(fileSize);
        return false;
    }
    // Callers may pass only the first 32 bytes. The whole header must be present before the
    // descriptors are read.
    if (head.size() < out->headerLength) {
        *fault = QStringLiteral("hlavičku nelze celou přečíst");
        return false;
    }

    out->fields.clear();
    int pos = kFileHeaderSize;
    int offset = 0;
    while (true) {
        // Reaching headerLength without meeting 0x0D means the terminator is missing.
        if (pos >= out->headerLength) {
            *fault =
                QStringLiteral("popisy polí přesahují délku hlavičky %1 bajtů (chybí značka konce hlavičky)")
                    .arg(out->headerLength);
            return false;
        }
        if (h[pos] == kHeaderEnd)
            break;
        if (pos + kDescriptorSize > out->headerLength) {
            *fault = QStringLiteral("popis pole č. %1 přesahuje délku hlavičky %2 bajtů")
                         .arg(out->fields.size() + 1)
                         .arg(out->headerLength);
            return false;
        }
        const char* d = h + pos;
        // The name takes up to 11 bytes and ends at the first zero byte. Without a zero byte all
        // 11 bytes are used.
        const int nameLength = int(std::find(d, d + 11, '\0') - d);
        FieldInfo field;
        field.name = decodeText(out->codePage, d, nameLength).trimmed();
        const int number = out->fields.size() + 1;
        if (field.name.isEmpty()) {
            *fault = QStringLiteral("pole č. %1 nemá jméno").arg(number);
            return false;
        }
        const char type = d[11];
        if (type != 'C' && type != 'D' && type != 'L') {
            *fault = QStringLiteral("pole %1 má typ „%2“, tabulka smí mít jen pole typů C, D a L")
                         .arg(field.name, shownBytes(&type, 1));
            return false;
        }
        field.type = static_cast<FieldType>(type);
        // The length is the single unsigned byte at 16, so a field here is at most 255 bytes.
        field.length = static_cast<uchar>(d[16]);
        if (field.length == 0) {
            *fault = QStringLiteral("pole %1 má nulovou délku").arg(field.name);
            return false;
        }
        if (field.type == FieldType::Date && field.length != 8) {
            *fault = QStringLiteral("datumové pole %1 má délku %2 místo 8").arg(field.name).arg(field.length);
            return false;
        }
        if (field.type == FieldType::Logical && field.length != 1) {
            *fault = QStringLiteral("logické pole %1 má délku %2 místo 1").arg(field.name).arg(field.length);
            return false;
        }
        // Offsets count from the first byte after the deletion flag. Fields of 8, 1 and 60 bytes
        // get offsets 0, 8 and 9, and the record is 70 bytes.
        field.offset = offset;
        offset += field.length;
        out->fields.append(field);
        pos += kDescriptorSize;
    }
    if (out->fields.isEmpty()) {
        *fault = QStringLiteral("tabulka nemá žádné pole");
        return false;
    }
    // The record length must equal the field bytes plus the one flag byte.
    if (out->recordLength != offset + 1) {
        *fault = QStringLiteral("hlavička udává délku záznamu %1 bajtů, ale pole dávají %2 bajtů")
                     .arg(out->recordLength)
                     .arg(offset + 1);
        return false;
    }
    // The number of whole records after the header. The division drops a partial record or an end
    // mark. recordLength is at least 2 here, so it is never zero.
    const qint64 held = (fileSize - out->headerLength) / out->recordLength;
    // Rows are counted in int. Files holding more than INT_MAX / 2 records are refused.
    if (held > std::numeric_limits<int>::max() / 2) {
        *fault = QStringLiteral("soubor je příliš velký (%1 bajtů)").arg(fileSize);
        return false;
    }
    // A count larger than the file can hold means the file was cut short. A smaller count is
    // allowed, and countRecords judges the records beyond it.
    if (qint64(out->storedCount) > held) {
        *fault = QStringLiteral("hlavička udává %1 záznamů, ale soubor jich obsahuje jen %2 (je zkrácený)")
                     .arg(out->storedCount)
                     .arg(held);
        return false;
    }
    out->structure = structureBytes(head, out->headerLength);
    return true;
}

bool checkLayout(const Header& header, const TableLayout& layout, QString* fault)
{
    // Fields are compared by position: same count, same order, same types, and names as
    // fieldNameMatches allows.
    if (header.fields.size() != layout.fields.size()) {
        *fault = QStringLiteral("tabulka má %1 polí, očekávají se %2: %3")
                     .arg(header.fields.size())
                     .arg(layout.fields.size())
                     .arg(describeLayout(layout));
        return false;
    }
    for (int i = 0; i < layout.fields.size(); ++i) {
        const FieldInfo& actual = header.fields.at(i);
        const TableLayout::Field& expected = layout.fields.at(i);
        if (actual.type != expected.type || !fieldNameMatches(expected.name, actual.name)) {
            *fault = QStringLiteral("pole č. %1 je %2 (%3), očekává se %4 (%5)")
                         .arg(i + 1)
                         .arg(actual.name, typeName(actual.type), expected.name, typeName(expected.type));
            return false;
        }
    }
    return true;
}

// Checks a record's deletion flag and, for a record not deleted, its D and L bytes; the
// days of its D fields go into `days` (by field).
bool checkRecord(const char* record, const QList<FieldInfo>& fields, int row, qint32* days, QString* fault)
{
    if (record[0] != kLiveFlag && record[0] != kDeletedFlag) {
        if (fault)
            *fault = QStringLiteral("záznam č. %1 má neplatný příznak výmazu %2")
                         .arg(row + 1)
                         .arg(hexByte(static_cast<uchar>(record[0])));
        return false;
    }
    // A deleted record's other bytes are not checked, and `days` keeps what it held; callers don't
    // call found() for it.
    if (record[0] == kDeletedFlag)
        return true;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const FieldInfo& field = fields.at(f);
        const char* p = record + 1 + field.offset;
        if (field.type == FieldType::Date) {
            // parseDateBytes writes days[f] for Valid and Blank alike, so the array reused across
            // records never carries an earlier record's day into found().
            if (parseDateBytes(p, &days[f]) == DateBytes::Invalid) {
                if (fault)
                    *fault = QStringLiteral("záznam č. %1: pole %2 neobsahuje platné datum („%3“)")
                                 .arg(row + 1)
                                 .arg(field.name, shownBytes(p, field.length));
                return false;
            }
        } else if (field.type == FieldType::Logical) {
            if (parseLogicalByte(*p) == Logical::Invalid) {
                if (fault)
                    *fault =
                        QStringLiteral("záznam č. %1: pole %2 neobsahuje platnou logickou hodnotu („%3“)")
                            .arg(row + 1)
                            .arg(field.name, shownBytes(p, 1));
                return false;
            }
        }
    }
    return true;
}

// How many records of `data` (starting at row `firstRow`) belong to the table: the first
// `counted` must all be sound; after them every complete sound record is one that a
// writer stored before it could count it, and the rest is a torn write. Each record that
// belongs and is not deleted goes to found(row, days of its fields by field).
template <class Found>
bool countRecords(const char* data, qint64 size, int recordLength, const QList<FieldInfo>& fields,
                  int firstRow, qint64 counted, int* total, QString* fault, Found&& found)
{
    // One array is reused for every record. The callers' found() reads only its D entries.
    std::vector<qint32> days(size_t(fields.size()), kBlankDay);
    qint64 n = 0;
    // The callers ensure that `counted` whole records lie in data, since parseHeader checked the
    // count against the size. One bad record here fails the whole read with its message.
    for (; n < counted; ++n) {
        const char* record = data + n * recordLength;
        if (!checkRecord(record, fields, firstRow + int(n), days.data(), fault))
            return false;
        if (record[0] != kDeletedFlag)
            found(firstRow + int(n), days.data());
    }
    // Past the count, records are taken while whole and sound, and the first bad or partial one
    // ends the table. The second test keeps row numbers within int.
    while ((n + 1) * recordLength <= size && firstRow + n < std::numeric_limits<int>::max()) {
        const char* record = data + n * recordLength;
        // No message: a failure here only marks where the table ends.
        if (!checkRecord(record, fields, firstRow + int(n), days.data(), nullptr))
            break;
        if (record[0] != kDeletedFlag)
            found(firstRow + int(n), days.data());
        ++n;
    }
    *total = int(n);
    return true;
}

bool readAt(QFile& file, qint64 pos, qint64 length, QByteArray* out)
{
    // False on a failed seek or a short read, so a caller never works with fewer bytes than it
    // asked for.
    if (!file.seek(pos))
        return false;
    *out = file.read(length);
    return out->size() == length;
}

bool writeAt(QFile& file, qint64 pos, const QByteArray& bytes)
{
    return file.seek(pos) && file.write(bytes) == bytes.size();
}

// Opens a file for reading the whole table. Where the user may write to it, it is
// opened for writing too (nothing is written) and locked, so that no writer is halfway
// through a change while it is read.
bool openLockedForReading(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error)
{
    // ExistingOnly keeps this open from creating the file.
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        lock = std::make_unique<platform::FileLock>(file);
        return true;
    }
    // Where writing is refused, the file is read without a lock.
    if (!file.open(QIODevice::ReadOnly)) {
        setError(error, file.fileName(), QStringLiteral("soubor nelze otevřít (%1)").arg(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

TableLayout TableLayout::diary()
{
    // The expected layout: a D field, an L field and a C field, in this order and with these
    // names.
    return {{{QStringLiteral("DATUM"), FieldType::Date},
             {QStringLiteral("UPOZORNIT"), FieldType::Logical},
             {QStringLiteral("ZÁZNAM"), FieldType::Character}}};
}

TableLayout TableLayout::nameDays()
{
    // Two C fields.
    return {
        {{QStringLiteral("DATUM"), FieldType::Character}, {QStringLiteral("SVÁTEK"), FieldType::Character}}};
}

bool fieldNameMatches(const QString& expected, const QString& actual)
{
    // Names of different lengths never match.
    if (expected.size() != actual.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QChar e = expected.at(i);
        const QChar a = actual.at(i);
        // Case is ignored first.
        if (e.toCaseFolded() == a.toCaseFolded())
            continue;
        // A non-ASCII character of `expected` also matches its unaccented letter or an underscore.
        // Expected ZÁZNAM thus matches a stored ZAZNAM or Z_ZNAM, but not the other way round,
        // since only `expected` gets these exceptions.
        if (e.unicode() >= 0x80 &&
            (a == QLatin1Char('_') || plainLetter(e).toCaseFolded() == a.toCaseFolded()))
            continue;
        return false;
    }
    return true;
}

// The table's state: the parsed header, all records in row order in one buffer, and a date index
// per field kept in step with those records.
struct DbfTable::Impl
{
    QString path;
    TableLayout layout;
    Header header;
    QByteArray records; // rows * recordLength bytes
    int rows = 0;
    QDate storedDate;                 // the header's date of the last change
    bool tailClean = true;            // nothing but the end mark after the records
    std::vector<DateIndex> dateIndex; // one per field; filled for D fields
    // Increased by each load, append and deletion, and by taking in records that other writers
    // added. changeCount() returns it.
    quint64 changes = 0;
    // Increased by each load after the first.
    quint64 reloads = 0;

    // The row must be valid; nothing is checked here. qint64 keeps row * recordLength from
    // overflowing int.
    const char* recordData(int row) const { return records.constData() + qint64(row) * header.recordLength; }
    bool validRow(int row) const { return row >= 0 && row < rows; }

    // Calls visit(index of the field, julian day) for every D field of the row that holds a date.
    template <class Visit> void forEachDate(int row, Visit&& visit);
    void indexRow(int row);
    void unindexRow(int row);
    static std::vector<DateIndex> emptyIndex(const QList<FieldInfo>& fields, qint64 expectedRows);
    bool encodeField(int field, const QVariant& value, char* out, QString* fault) const;
    bool encodeRecord(const QVector<QVariant>& values, QByteArray* out, QString* error) const;
    bool openForWrite(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error);
    // Writes bytes at the start of a stored record and flushes them; the file stays open and
    // locked for the header's upkeep that follows. `failure` takes the system's reason as %1.
    bool writeIntoRecord(int row, const QByteArray& bytes, const QString& failure, QFile& file,
                         std::unique_ptr<platform::FileLock>& lock, QString* error);
    bool takeInNewRecords(QFile& file, QString* error);
    void fixHeader(QFile& file);
    void cutTornTail(QFile& file);
    bool load(QFile& file, bool first, QString* error);
    QString fail(const QString& fault) const { return tableError(path, fault); }
};

template <class Visit> void DbfTable::Impl::forEachDate(int row, Visit&& visit)
{
    const char* record = recordData(row);
    for (int f = 0; f < header.fields.size(); ++f) {
        const FieldInfo& field = header.fields.at(f);
        if (field.type != FieldType::Date)
            continue;
        qint32 julianDay = kBlankDay;
        // Dates that don't parse are skipped, so they are neither indexed nor removed.
        if (parseDateBytes(record + 1 + field.offset, &julianDay) != DateBytes::Invalid)
            visit(dateIndex[f], julianDay);
    }
}

void DbfTable::Impl::indexRow(int row)
{
    // Deleted rows are not indexed.
    if (recordData(row)[0] == kDeletedFlag)
        return;
    forEachDate(row, [row](DateIndex& index, qint32 julianDay) { index.insert(julianDay, row); });
}

void DbfTable::Impl::unindexRow(int row)
{
    // Reads the row's current bytes, so it has to run before those bytes change. update calls it
    // before copying in the new record.
    forEachDate(row, [row](DateIndex& index, qint32 julianDay) { index.remove(julianDay, row); });
}

std::vector<DateIndex> DbfTable::Impl::emptyIndex(const QList<FieldInfo>& fields, qint64 expectedRows)
{
    // Room is reserved for D fields alone, while each field keeps its slot, so dateIndex can be
    // looked up by field number.
    std::vector<DateIndex> index(size_t(fields.size()));
    for (int f = 0; f < fields.size(); ++f) {
        if (fields.at(f).type == FieldType::Date) {
            index[f].days.reserve(size_t(expectedRows));
            index[f].rows.reserve(size_t(expectedRows));
        }
    }
    return index;
}

bool DbfTable::Impl::encodeField(int index, const QVariant& value, char* out, QString* fault) const
{
    // Writes exactly the field's length to out, or sets fault and returns false. Records are built
    // with it, and accepts() uses it as a dry run.
    const FieldInfo& field = header.fields.at(index);
    switch (field.type) {
    case FieldType::Date: {
        QDate date;
        // An empty QVariant or a null QDate stores eight blanks, which read back as no date.
        if (value.isValid()) {
            if (value.typeId() == QMetaType::QDate)
                date = value.toDate();
            else if (value.typeId() == QMetaType::QDateTime)
                date = value.toDateTime().date();
            else {
                *fault = QStringLiteral("pole %1 přijímá jen datum").arg(field.name);
                return false;
            }
        }
        if (date.isNull()) {
            std::fill(out, out + 8, ' ');
            return true;
        }
        // Four digits hold years 1 to 9999.
        if (!date.isValid() || date.year() < 1 || date.year() > 9999) {
            *fault = QStringLiteral("datum v poli %1 musí ležet mezi roky 1 a 9999").arg(field.name);
            return false;
        }
        int year = 0;
        int month = 0;
        int day = 0;
        date.getDate(&year, &month, &day);
        // 2024-03-05 gives 20240305, written from the last digit back to the first.
        const int number = year * 10000 + month * 100 + day; // YYYYMMDD
        for (int i = 7, rest = number; i >= 0; --i, rest /= 10)
            out[i] = char('0' + rest % 10);
        return true;
    }
    case FieldType::Logical:
        // An empty QVariant stores a blank, which value() reads back as an empty QVariant.
        if (!value.isValid()) {
            *out = ' ';
            return true;
        }
        if (value.typeId() != QMetaType::Bool) {
            *fault = QStringLiteral("pole %1 přijímá jen logickou hodnotu").arg(field.name);
            return false;
        }
        *out = value.toBool() ? 'T' : 'F';
        return true;
    case FieldType::Character: {
        QString text;
        if (value.isValid()) {
            if (value.typeId() != QMetaType::QString) {
                *fault = QStringLiteral("pole %1 přijímá jen text").arg(field.name);
                return false;
            }
            text = value.toString();
        }
        // Trailing blanks are dropped before encoding. The field is padded with blanks anyway, and
        // value() strips them on reading.
        qsizetype end = text.size();
        while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
            --end;
        const QStringView kept = QStringView(text).left(end);
        QByteArray bytes;
        int bad = 0;
        // bad points at the first character the code page can't hold, which the message quotes.
        if (!encodeText(header.codePage, kept, &bytes, &bad)) {
            *fault = QStringLiteral("znak „%1“ nelze uložit do pole %2 (kódová stránka %3)")
                         .arg(kept.mid(bad, 1).toString(), field.name, codePageName(header.codePage));
            return false;
        }
        // The limit counts encoded bytes, so it depends on the code page.
        if (bytes.size() > field.length) {
            *fault = QStringLiteral("text má %1 znaků, pole %2 jich pojme nejvýše %3")
                         .arg(bytes.size())
                         .arg(field.name)
                         .arg(field.length);
            return false;
        }
        std::copy(bytes.begin(), bytes.end(), out);
        std::fill(out + bytes.size(), out + field.length, ' ');
        return true;
    }
    }
    return false;
}

bool DbfTable::Impl::encodeRecord(const QVector<QVariant>& values, QByteArray* out, QString* error) const
{
    if (values.size() != header.fields.size()) {
        setError(error, path,
                 QStringLiteral("záznam má %1 hodnot, tabulka má %2 polí")
                     .arg(values.size())
                     .arg(header.fields.size()));
        return false;
    }
    // The record starts as blanks with the live flag. Each field is then written at 1 + its
    // offset.
    out->fill(' ', header.recordLength);
    (*out)[0] = kLiveFlag;
    for (int f = 0; f < header.fields.size(); ++f) {
        QString fault;
        if (!encodeField(f, values.at(f), out->data() + 1 + header.fields.at(f).offset, &fault)) {
            setError(error, path, fault);
            return false;
        }
    }
    return true;
}

// Opens the file for a write, locks it and takes in what other writers appended since
// it was last read.
bool DbfTable::Impl::writeIntoRecord(int row, const QByteArray& bytes, const QString& failure, QFile& file,
                                     std::unique_ptr<platform::FileLock>& lock, QString* error)
{
    if (!openForWrite(file, lock, error))
        return false;
    // The record's start in the file. update writes the whole record there, markDeleted just its
    // flag byte.
    const qint64 pos = header.headerLength + qint64(row) * header.recordLength;
    QString fault;
    // Written, then flushed. On failure the flush's reason, when there is one, goes into the
    // message ahead of the file's own error.
    if (writeAt(file, pos, bytes) && platform::flushToDisk(file, &fault))
        return true;
    setError(error, path, failure.arg(fault.isEmpty() ? file.errorString() : fault));
    return false;
}

bool DbfTable::Impl::openForWrite(QFile& file, std::unique_ptr<platform::FileLock>& lock, QString* error)
{
    file.setFileName(path);
    // Unbuffered, so the writes go straight to the file before flushToDisk.
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        setError(error, path, QStringLiteral("soubor nelze otevřít pro zápis (%1)").arg(file.errorString()));
        return false;
    }
    // The lock lives in the caller's pointer, so the file stays locked through the caller's write
    // and header upkeep.
    lock = std::make_unique<platform::FileLock>(file);
    if (!lock->isLocked()) {
        setError(error, path, QStringLiteral("soubor nelze zamknout pro zápis"));
        return false;
    }
    // Taking in other writers' records before any write lets a new record go after them, so row
    // numbers match the file.
    return takeInNewRecords(file, error);
}

bool DbfTable::Impl::takeInNewRecords(QFile& file, QString* error)
{
    const qint64 size = file.size();
    QByteArray head;
    // A file under 32 bytes leaves head empty, and parseHeader reports the short file.
    if (size >= kFileHeaderSize && readAt(file, 0, kFileHeaderSize, &head)) {
        // Capped at the file size, so a cut-off header reaches parseHeader and gets its message
        // instead of failing in the read.
        const qint64 headerLength = std::min<qint64>(size, readU16(head.constData() + 8));
        if (headerLength > kFileHeaderSize && !readAt(file, 0, headerLength, &head)) {
            setError(error, path, QStringLiteral("soubor nelze přečíst (%1)").arg(file.errorString()));
            return false;
        }
    }
    Header now;
    QString fault;
    if (!parseHeader(head, size, &now, &fault)) {
        setError(error, path, fault);
        return false;
    }
    // Changed lengths, language driver or descriptors make the records in memory meaningless.
    if (now.structure != header.structure) {
        setError(error, path, QStringLiteral("jiný program změnil stavbu tabulky; otevřete ji znovu"));
        return false;
    }
    // The bytes of the records already held.
    const qint64 known = header.headerLength + qint64(rows) * header.recordLength;
    if (size < known) {
        setError(error, path, QStringLiteral("jiný program tabulku zkrátil; otevřete ji znovu"));
        return false;
    }
    header.storedCount = now.storedCount;
    QByteArray tail;
    if (!readAt(file, known, size - known, &tail)) {
        setError(error, path, QStringLiteral("soubor nelze přečíst (%1)").arg(file.errorString()));
        return false;
    }
    // The records the header counts beyond those already held. A count of 12 with 10 rows held
    // means the first 2 new records must be sound.
    const qint64 counted = std::max<qint64>(0, qint64(now.storedCount) - rows);
    int added = 0;
    // Index entries are collected during the scan and inserted only once it has succeeded, so a
    // failed scan leaves dateIndex untouched.
    struct Entry
    {
        int field;
        qint32 day;
        int row;
    };
    std::vector<Entry> entries;
    const QList<FieldInfo>& fields = header.fields;
    const auto found = [&](int row, const qint32* days) {
        for (int f = 0; f < fields.size(); ++f) {
            if (fields.at(f).type == FieldType::Date)
                entries.push_back({f, days[f], row});
        }
    };
    if (!countRecords(tail.constData(), tail.size(), header.recordLength, fields, rows, counted, &added,
                      &fault, found)) {
        setError(error, path, fault);
        return false;
    }
    const qint64 end = qint64(added) * header.recordLength;
    // Clean when the tail ends right after the last taken record, or holds just the end mark after
    // it.
    tailClean = tail.size() == end || (tail.size() == end + 1 && tail.at(end) == kFileEnd);
    if (added > 0) {
        records.append(tail.constData(), end);
        rows += added;
        for (const Entry& entry : entries)
            dateIndex[entry.field].insert(entry.day, entry.row);
        ++changes;
    }
    return true;
}

// Brings the header's record count and date of the last change up to date.
void DbfTable::Impl::fixHeader(QFile& file)
{
    const QDate today = platform::clock().today();
    // When the count and the date already agree, nothing is written.
    if (header.storedCount == quint32(rows) && storedDate == today)
        return;
    QByteArray bytes(7, '\0');
    // The year is stored as years since 1900 in one byte, clamped to 0 to 255; 2024 is stored as
    // 124.
    bytes[0] = char(std::clamp(today.year() - 1900, 0, 255));
    bytes[1] = char(today.month());
    bytes[2] = char(today.day());
    writeU32(bytes.data() + 3, quint32(rows));
    // Bytes 1 to 7 hold the date and the count. The values in memory change only after the flush,
    // so a failed write is tried again on the next call.
    if (writeAt(file, 1, bytes) && platform::flushToDisk(file)) {
        header.storedCount = quint32(rows);
        storedDate = today;
    }
}

// Cuts off what a torn write left after the records and puts the end mark back.
void DbfTable::Impl::cutTornTail(QFile& file)
{
    if (tailClean)
        return;
    const qint64 end = header.headerLength + qint64(rows) * header.recordLength;
    // Truncates right after the last whole record, writes the end mark and flushes. tailClean
    // stays false if a step fails, so a later write tries again.
    if (file.resize(end) && writeAt(file, end, QByteArray(1, kFileEnd)) && platform::flushToDisk(file))
        tailClean = true;
}

// Reads the whole file. The first time it sets the table up; later it takes in the
// current state of a file whose structure must not have changed.
bool DbfTable::Impl::load(QFile& file, bool first, QString* error)
{
    if (!file.seek(0)) {
        setError(error, path, QStringLiteral("soubor nelze přečíst (%1)").arg(file.errorString()));
        return false;
    }
    // The header first: a writer stores its records before it counts them, so the rest
    // of the file, read after the header, holds at least the records counted there.
    // Everything goes into one buffer sized for the file, which then keeps the records.
    // One byte more than the file has, so that the read that finds its end has room.
    QByteArray data(std::max<qint64>(file.size(), kFileHeaderSize) + 1, Qt::Uninitialized);
    // The 32-byte header is read by itself first, as the ordering above needs.
    qint64 read = file.read(data.data(), kFileHeaderSize);
    qint64 got = read;
    // Reads until the end of the file: read returns 0 at the end and a negative value on error.
    while (read > 0) {
        // A full buffer means the file grew after size() was taken. It grows by half, or by at
        // least 4096 bytes.
        if (got == data.size())
            data.resize(data.size() + std::max<qint64>(data.size() / 2, 4096)); // the file grew
        read = file.read(data.data() + got, data.size() - got);
        got += std::max<qint64>(read, 0);
    }
    if (read < 0 || file.error() != QFileDevice::NoError) {
        setError(error, path, QStringLiteral("soubor nelze přečíst (%1)").arg(file.errorString()));
        return false;
    }
    data.truncate(got);
    Header stored;
    QString fault;
    // The header is parsed from the buffer, with the number of bytes read as the file size. The
    // layout is checked only on the first load.
    if (!parseHeader(data, data.size(), &stored, &fault) || (first && !checkLayout(stored, layout, &fault))) {
        setError(error, path, fault);
        return false;
    }
    if (!first && stored.structure != header.structure) {
        setError(error, path, QStringLiteral("jiný program změnil stavbu tabulky; otevřete ji znovu"));
        return false;
    }
    const char* recordStart = data.constData() + stored.headerLength;
    const qint64 available = data.size() - stored.headerLength;
    // The records are checked and their dates indexed in one pass.
    std::vector<DateIndex> index = emptyIndex(stored.fields, available / stored.recordLength);
    std::vector<int> dateFields;
    for (int f = 0; f < stored.fields.size(); ++f) {
        if (stored.fields.at(f).type == FieldType::Date)
            dateFields.push_back(f);
    }
    // Rows come in row order. finish() sorts a field whose days don't rise with them.
    const auto found = [&](int row, const qint32* days) {
        for (int f : dateFields)
            index[f].push(days[f], row);
    };
    int total = 0;
    if (!countRecords(recordStart, available, stored.recordLength, stored.fields, 0, stored.storedCount,
                      &total, &fault, found)) {
        setError(error, path, fault);
        return false;
    }
    // A reload that finds fewer records than are held means the file was cut short.
    if (!first && total < rows) {
        setError(error, path, QStringLiteral("jiný program tabulku zkrátil; otevřete ji znovu"));
        return false;
    }
    for (DateIndex& fieldIndex : index)
        fieldIndex.finish();
    const qint64 end = qint64(total) * stored.recordLength;
    tailClean = available == end || (available == end + 1 && recordStart[end] == kFileEnd);
    const char* h = data.constData();
    // Bytes 1 to 3 hold the year since 1900, the month and the day. An impossible date gives an
    // invalid QDate, which never equals today, so fixHeader rewrites it on the next write.
    storedDate = QDate(1900 + static_cast<uchar>(h[1]), static_cast<uchar>(h[2]), static_cast<uchar>(h[3]));
    // Cutting the header off the front moves nothing; a long tail left after the records
    // (a torn write) is given back.
    data.remove(0, stored.headerLength);
    data.truncate(end);
    // Spare room over 64 KiB is given back.
    if (data.capacity() - data.size() > 64 * 1024)
        data.squeeze();
    // The table's state is replaced only after every check has passed, so a failed reload leaves
    // the previous state in place.
    records = std::move(data);
    rows = total;
    header = std::move(stored);
    dateIndex = std::move(index);
    if (!first)
        ++reloads;
    ++changes;
    return true;
}

DbfTable::DbfTable() : d(std::make_unique<Impl>()) {}

DbfTable::~DbfTable() = default;

std::unique_ptr<DbfTable> DbfTable::open(const QString& path, const TableLayout& layout, QString* error)
{
    // Before opening, the missing file is told apart from a missing or unreadable folder and from
    // a folder given as the path.
    const QFileInfo info(path);
    if (!info.exists()) {
        const QFileInfo folder(info.absolutePath());
        QString fault = QStringLiteral("soubor neexistuje");
        if (!folder.exists())
            fault = QStringLiteral("složka %1 neexistuje").arg(QDir::toNativeSeparators(folder.filePath()));
        else if (!folder.isReadable() || !folder.isExecutable())
            fault = QStringLiteral("složku %1 nelze číst").arg(QDir::toNativeSeparators(folder.filePath()));
        setError(error, path, fault);
        return nullptr;
    }
    if (info.isDir()) {
        setError(error, path, QStringLiteral("je to složka, ne soubor"));
        return nullptr;
    }
    QFile file(path);
    std::unique_ptr<platform::FileLock> lock;
    // The lock, where there is one, lasts through the load.
    if (!openLockedForReading(file, lock, error))
        return nullptr;
    std::unique_ptr<DbfTable> table(new DbfTable());
    table->d->path = path;
    table->d->layout = layout;
    // first = true: the layout is checked and the table set up.
    if (!table->d->load(file, true, error))
        return nullptr;
    return table;
}

bool DbfTable::create(const QString& path, const QList<FieldDefinition>& fields, quint8 languageDriver,
                      QString* error)
{
    const CodePage codePage = codePageForLanguageDriver(languageDriver);
    // With at most 255 fields the header stays at most 32 + 255 × 32 + 1 = 8193 bytes, which fits
    // its 16-bit length.
    if (fields.isEmpty() || fields.size() > 255) {
        setError(error, path, QStringLiteral("tabulka musí mít 1 až 255 polí"));
        return false;
    }
    QByteArray descriptors;
    int recordLength = 1;
    for (const FieldDefinition& field : fields) {
        QByteArray name;
        // A name of at most 10 bytes leaves the descriptor's 11th name byte zero, which ends the
        // name when it is read.
        if (!encodeText(codePage, field.name, &name) || name.isEmpty() || name.size() > 10) {
            setError(error, path,
                     QStringLiteral("jméno pole „%1“ musí mít 1 až 10 znaků kódové stránky %2")
                         .arg(field.name, codePageName(codePage)));
            return false;
        }
        const bool lengthOk =
            (field.type == FieldType::Date && field.length == 8) ||
            (field.type == FieldType::Logical && field.length == 1) ||
            (field.type == FieldType::Character && field.length >= 1 && field.length <= 254);
        if (!lengthOk) {
            setError(error, path,
                     QStringLiteral("pole %1 nemůže mít délku %2").arg(field.name).arg(field.length));
            return false;
        }
        QByteArray descriptor(kDescriptorSize, '\0');
        std::copy(name.begin(), name.end(), descriptor.begin());
        descriptor[11] = static_cast<char>(field.type);
        descriptor[16] = char(field.length);
        descriptors += descriptor;
        recordLength += field.length;
    }
    if (recordLength > 65535) {
        setError(error, path, QStringLiteral("záznam by byl delší než 65535 bajtů"));
        return false;
    }
    const QDate today = platform::clock().today();
    QByteArray bytes(kFileHeaderSize, '\0');
    bytes[0] = char(kVersionDbase3);
    // The same date encoding as fixHeader. The record count (bytes 4 to 7) stays zero.
    bytes[1] = char(std::clamp(today.year() - 1900, 0, 255));
    bytes[2] = char(today.month());
    bytes[3] = char(today.day());
    // Three fields give 32 + 96 + 1 = 129 bytes.
    writeU16(bytes.data() + 8, quint16(kFileHeaderSize + descriptors.size() + 1));
    writeU16(bytes.data() + 10, quint16(recordLength));
    bytes[29] = char(languageDriver);
    bytes += descriptors;
    bytes += kHeaderEnd;
    // No records, so the end mark follows the header directly.
    bytes += kFileEnd;

    QFile file(path);
    // NewOnly fails when the file exists, and the message then says so.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        setError(error, path,
                 file.exists() ? QStringLiteral("soubor už existuje")
                               : QStringLiteral("soubor nelze vytvořit (%1)").arg(file.errorString()));
        return false;
    }
    QString fault;
    if (file.write(bytes) != bytes.size() || !platform::flushToDisk(file, &fault)) {
        setError(error, path,
                 QStringLiteral("zápis se nezdařil (%1)").arg(fault.isEmpty() ? file.errorString() : fault));
        // A file whose write failed is removed.
        file.close();
        file.remove();
        return false;
    }
    return true;
}

const QString& DbfTable::path() const
{
    return d->path;
}

const QList<FieldInfo>& DbfTable::fields() const
{
    return d->header.fields;
}

quint8 DbfTable::languageDriver() const
{
    return d->header.languageDriver;
}

int DbfTable::fieldIndex(const QString& name) const
{
    // Tries fieldNameMatches both ways, so an accented name matches its plain form whichever side
    // carries the accent. The name of the expected layout at the same position matches as well.
    // Returns -1 when nothing matches.
    for (int f = 0; f < d->header.fields.size(); ++f) {
        if (fieldNameMatches(d->header.fields.at(f).name, name) ||
            fieldNameMatches(name, d->header.fields.at(f).name))
            return f;
        if (f < d->layout.fields.size() && fieldNameMatches(d->layout.fields.at(f).name, name))
            return f;
    }
    return -1;
}

int DbfTable::rowCount() const
{
    return d->rows;
}

bool DbfTable::isDeleted(int row) const
{
    // A row out of range reports not deleted.
    return d->validRow(row) && d->recordData(row)[0] == kDeletedFlag;
}

QVariant DbfTable::value(int row, int field) const
{
    // An empty QVariant for a bad row or field, and for bytes that don't parse. A blank date gives
    // a null QDate instead, while a blank L byte gives an empty QVariant.
    if (!d->validRow(row) || field < 0 || field >= d->header.fields.size())
        return {};
    const FieldInfo& info = d->header.fields.at(field);
    const char* p = d->recordData(row) + 1 + info.offset;
    switch (info.type) {
    case FieldType::Date: {
        qint32 julianDay = 0;
        switch (parseDateBytes(p, &julianDay)) {
        case DateBytes::Valid:
            return QDate::fromJulianDay(julianDay);
        case DateBytes::Blank:
            return QDate();
        case DateBytes::Invalid:
            return {};
        }
        return {};
    }
    case FieldType::Logical:
        switch (parseLogicalByte(*p)) {
        case Logical::True:
            return true;
        case Logical::False:
            return false;
        default:
            return {};
        }
    case FieldType::Character: {
        int length = info.length;
        // Trailing blanks and zero bytes are trimmed before decoding.
        while (length > 0 && (p[length - 1] == ' ' || p[length - 1] == '\0'))
            --length;
        return decodeText(d->header.codePage, p, length);
    }
    }
    return {};
}

const char* DbfTable::textBytes(int row, int field, int* length) const
{
    // Non-C fields give nullptr and leave *length as it was.
    if (!d->validRow(row) || field < 0 || field >= d->header.fields.size() ||
        d->header.fields.at(field).type != FieldType::Character)
        return nullptr;
    const FieldInfo& info = d->header.fields.at(field);
    const char* p = d->recordData(row) + 1 + info.offset;
    int kept = info.length;
    while (kept > 0 && (p[kept - 1] == ' ' || p[kept - 1] == '\0'))
        --kept;
    *length = kept;
    // Points into the records buffer. An append that reallocates it, or a reload that replaces it,
    // leaves the pointer dangling.
    return p;
}

CodePage DbfTable::codePage() const
{
    return d->header.codePage;
}

QVector<QVariant> DbfTable::record(int row) const
{
    QVector<QVariant> values;
    values.reserve(d->header.fields.size());
    // Fields that don't parse come back as empty QVariants, in field order.
    for (int f = 0; f < d->header.fields.size(); ++f)
        values.append(value(row, f));
    return values;
}

bool DbfTable::accepts(int field, const QVariant& value, QString* error) const
{
    if (field < 0 || field >= d->header.fields.size()) {
        setError(error, d->path, QStringLiteral("pole č. %1 neexistuje").arg(field + 1));
        return false;
    }
    // A dry run into a scratch buffer. Nothing is stored.
    QByteArray scratch(d->header.fields.at(field).length, ' ');
    QString fault;
    if (!d->encodeField(field, value, scratch.data(), &fault)) {
        setError(error, d->path, fault);
        return false;
    }
    return true;
}

int DbfTable::append(const QVector<QVariant>& values, QString* error)
{
    QByteArray bytes;
    // Encoded before the file is touched, so a bad value leaves the file alone.
    if (!d->encodeRecord(values, &bytes, error))
        return -1;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    if (!d->openForWrite(file, lock, error))
        return -1;
    // After openForWrite, rows also counts other writers' appends, so the record goes after them.
    const qint64 pos = d->header.headerLength + qint64(d->rows) * d->header.recordLength;
    QByteArray written = bytes;
    written += kFileEnd;
    QString fault;
    // The record and the end mark go in one write; whatever a torn write left behind
    // them is cut off.
    const bool stored = writeAt(file, pos, written) &&
                        (file.size() == pos + written.size() || file.resize(pos + written.size())) &&
                        platform::flushToDisk(file, &fault);
    if (!stored) {
        setError(
            error, d->path,
            QStringLiteral("záznam nelze zapsat (%1)").arg(fault.isEmpty() ? file.errorString() : fault));
        // Cuts the file back to where the record would have started and restores the end mark. The
        // table in memory is unchanged.
        if (file.resize(pos) && writeAt(file, pos, QByteArray(1, kFileEnd)))
            platform::flushToDisk(file);
        return -1;
    }
    d->tailClean = true;
    d->records.append(bytes);
    // The returned row is the new record's index.
    const int row = d->rows++;
    d->indexRow(row);
    ++d->changes;
    // Count and date are updated after the record is flushed, the order that load relies on.
    d->fixHeader(file);
    return row;
}

bool DbfTable::update(int row, const QVector<QVariant>& values, QString* error)
{
    if (!d->validRow(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 neexistuje").arg(row + 1));
        return false;
    }
    // A deleted record can't be updated.
    if (isDeleted(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 je vymazaný").arg(row + 1));
        return false;
    }
    QByteArray bytes;
    if (!d->encodeRecord(values, &bytes, error))
        return false;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    if (!d->writeIntoRecord(row, bytes, QStringLiteral("záznam nelze zapsat (%1)"), file, lock, error))
        return false;
    // The old dates leave the index before the bytes change, and the new ones enter after.
    d->unindexRow(row);
    std::copy(bytes.begin(), bytes.end(), d->records.data() + qint64(row) * d->header.recordLength);
    d->indexRow(row);
    d->fixHeader(file);
    // The file stays open and locked from the write through these two steps.
    d->cutTornTail(file);
    return true;
}

bool DbfTable::markDeleted(int row, QString* error)
{
    if (!d->validRow(row)) {
        setError(error, d->path, QStringLiteral("záznam č. %1 neexistuje").arg(row + 1));
        return false;
    }
    // An already deleted record succeeds without a write.
    if (isDeleted(row))
        return true;
    QFile file;
    std::unique_ptr<platform::FileLock> lock;
    // Only the flag byte at the start of the record is written.
    if (!d->writeIntoRecord(row, QByteArray(1, kDeletedFlag), QStringLiteral("záznam nelze vymazat (%1)"),
                            file, lock, error))
        return false;
    d->unindexRow(row);
    d->records[qint64(row) * d->header.recordLength] = kDeletedFlag;
    ++d->changes;
    d->fixHeader(file);
    d->cutTornTail(file);
    return true;
}

bool DbfTable::reload(QString* error)
{
    QFile file(d->path);
    std::unique_ptr<platform::FileLock> lock;
    // Takes in the file's current state, including other writers' updates and deletions. Fails if
    // the structure changed or records vanished.
    return openLockedForReading(file, lock, error) && d->load(file, false, error);
}

RowRange DbfTable::rowsWithDate(int field, const QDate& date) const
{
    qint32 day = 0;
    // An out-of-range field or a date beyond years 1 to 9999 finds nothing. A non-D field has an
    // empty index, so it finds nothing either.
    if (field < 0 || field >= int(d->dateIndex.size()) || !dayKey(date, &day))
        return {};
    const DateIndex& index = d->dateIndex[field];
    const auto [first, last] = std::equal_range(index.days.begin(), index.days.end(), day);
    const int* rows = index.rows.data();
    // The rows holding that day, in row order, as pointers into dateIndex. An append, update,
    // deletion, intake or reload may leave them dangling.
    return {rows + (first - index.days.begin()), rows + (last - index.days.begin())};
}

quint64 DbfTable::changeCount() const
{
    // Comparing two readings tells whether the records changed in between.
    return d->changes;
}

quint64 DbfTable::reloadCount() const
{
    return d->reloads;
}

} // namespace almarin
