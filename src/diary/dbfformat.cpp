/*
 * Reads and checks the bytes of dBASE III tables that hold only C, D and L fields, and writes the
 * block that lets an interrupted record edit be completed. parseHeader() validates the 32-byte
 * file header and the field descriptors into a Header. checkLayout() then compares that Header
 * with the fields a TableLayout expects, and checkRecord() validates each record's flag, dates and
 * logical bytes against the same fields. pendingEditBlock() builds a checksummed copy of one
 * record to place behind the end mark, and findPendingEdit() recognises it. Faults are Czech
 * texts, which tableError() prefixes with the table's path.
 */
#include "diary/dbfformat.h"

#include <QDir>
#include <QStringList>

namespace almarin {

namespace dbf {

namespace {

// Two upper-case hex digits after 0x; e.g. 13 gives 0x0D.
QString hexByte(uchar byte)
{
    return QStringLiteral("0x") + QString::number(byte, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

// The bytes of a field as readable text for an error message.
QString shownBytes(const char* p, int length)
{
    // Printable ASCII stays as it is; any other byte becomes \xNN in lower-case hex, so a NUL
    // shows as \x00.
    QString text;
    for (int i = 0; i < length; ++i) {
        const auto byte = static_cast<uchar>(p[i]);
        if (byte >= 0x20 && byte < 0x7F)
            text += QChar(byte);
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString typeName(FieldType type)
{
    // The enum's values are the descriptor's type letters, so the cast gives back C, D or L.
    return QString(QChar(static_cast<char>(type)));
}

QString describeLayout(const TableLayout& layout)
{
    // For the diary layout this gives DATUM (D), UPOZORNIT (L), ZÁZNAM (C).
    QStringList parts;
    for (const auto& field : layout.fields)
        parts << QStringLiteral("%1 (%2)").arg(field.name, typeName(field.type));
    return parts.join(QStringLiteral(", "));
}

QChar plainLetter(QChar c)
{
    // The base letter is the first code unit of the canonical decomposition, so Á gives A; a
    // character with no decomposition comes back unchanged.
    const QString decomposed = QString(c).normalized(QString::NormalizationForm_D);
    return decomposed.isEmpty() ? c : decomposed.at(0);
}

// The bytes that must stay the same while a table is open: header and record lengths,
// the language driver and the field descriptors.
QByteArray structureBytes(const QByteArray& head, int headerLength)
{
    // Bytes 8 to 11 hold the header and record lengths, byte 29 the language driver; the
    // descriptors run from byte 32 to the header's end, terminator included.
    QByteArray bytes = head.mid(8, 4);
    bytes += head.at(29);
    bytes += head.mid(kFileHeaderSize, headerLength - kFileHeaderSize);
    return bytes;
}

} // namespace

// Eight digits YYYYMMDD of a real date, or eight blanks (eight zeros, as some programs
// write, also mean no date). A real date gives its julian day, a blank one kBlankDay.
DateBytes parseDateBytes(const char* p, qint32* julianDay)
{
    unsigned digits[8];
    unsigned beyond = 0; // above 9 when some byte is no digit
    for (int i = 0; i < 8; ++i) {
        // Unsigned subtraction makes any byte below '0' wrap to a large value, so one test (above
        // 9) catches every non-digit; beyond is the OR of those values and is zero only when all
        // eight bytes are digits.
        digits[i] = unsigned(uchar(p[i])) - unsigned('0');
        beyond |= digits[i] > 9 ? digits[i] : 0;
    }
    if (beyond != 0) {
        // Only eight spaces make a blank date; a mix of spaces and digits is invalid.
        if (std::all_of(p, p + 8, [](char c) { return c == ' '; })) {
            *julianDay = kBlankDay;
            return DateBytes::Blank;
        }
        return DateBytes::Invalid;
    }
    const int year = int(digits[0] * 1000 + digits[1] * 100 + digits[2] * 10 + digits[3]);
    const int month = int(digits[4] * 10 + digits[5]);
    const int day = int(digits[6] * 10 + digits[7]);
    // Only all zeros is blank; a zero in just one part, e.g. 00000101, fails the range check
    // below.
    if (year == 0 && month == 0 && day == 0) {
        *julianDay = kBlankDay;
        return DateBytes::Blank;
    }
    // Each part is checked against the calendar: 20240229 passes because 2024 is a leap year,
    // 20230229 does not. On Invalid, *julianDay is not written.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month))
        return DateBytes::Invalid;
    *julianDay = julianDayOf(year, month, day);
    return DateBytes::Valid;
}

// The index's key for a date that a D field may hold; false for a date beyond them.
bool dayKey(const QDate& date, qint32* key)
{
    // A null or invalid QDate stands for a blank date and always has a key.
    if (!date.isValid()) {
        *key = kBlankDay;
        return true;
    }
    const qint64 julianDay = date.toJulianDay();
    // Outside years 1 to 9999 no D field could hold the day, and *key is left unwritten.
    if (julianDay < kFirstStoredDay || julianDay > kLastStoredDay)
        return false;
    *key = qint32(julianDay);
    return true;
}

Logical parseLogicalByte(char c)
{
    // Both letter cases of T/Y and F/N count; a space or a question mark means no value.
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

QString tableError(const QString& path, const QString& fault)
{
    // The path is shown with the platform's separators.
    return QStringLiteral("Tabulka „%1“: %2.").arg(QDir::toNativeSeparators(path), fault);
}

void setError(QString* error, const QString& path, const QString& fault)
{
    if (error)
        *error = tableError(path, fault);
}

// Checks the header in `head` (at least the first 32 bytes of a file of `fileSize` bytes;
// the whole header when it is that long) and reads the field descriptors.
bool parseHeader(const QByteArray& head, qint64 fileSize, Header* out, QString* fault)
{
    // Both the file and the bytes read must cover the 32-byte file header before any offset in it
    // is read.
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
    // The header fields are little-endian: the record count is at 4, the header length at 8, the
    // record length at 10.
    out->storedCount = readU32(h + 4);
    out->headerLength = readU16(h + 8);
    out->recordLength = readU16(h + 10);
    out->languageDriver = static_cast<quint8>(h[29]);
    out->codePage = codePageForLanguageDriver(out->languageDriver);

    // The smallest header is the file header, one descriptor and the one-byte terminator: 32 + 32
    // + 1 = 65 bytes.
    constexpr int smallest = kFileHeaderSize + kDescriptorSize + 1;
    if (out->headerLength < smallest) {
        *fault = QStringLiteral("hlavička udává svou délku %1 bajtů, nejméně jich musí být %2")
                     .arg(out->headerLength)
                     .arg(smallest);
        return false;
    }
    // A header longer than the file means the file was cut.
    if (out->headerLength > fileSize) {
        *fault =
            QStringLiteral("hlavička udává svou délku %1 bajtů, ale soubor má jen %2 bajtů (je zkrácený)")
                .arg(out->headerLength)
                .arg(fileSize);
        return false;
    }
    // The caller passed fewer bytes than the header says it has.
    if (head.size() < out->headerLength) {
        *fault = QStringLiteral("hlavičku nelze celou přečíst");
        return false;
    }

    out->fields.clear();
    int pos = kFileHeaderSize;
    int offset = 0;
    // Descriptors follow every 32 bytes until the terminator; reaching the header's end first, or
    // a descriptor that would cross it, is a fault.
    while (true) {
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
        // The name is at most 11 bytes and ends at the first NUL, if there is one; it is then
        // trimmed of blanks.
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
        // Byte 16 is the field's length. Offsets count from the first byte after the deletion
        // flag, so the record length must be their sum plus one.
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
        field.offset = offset;
        offset += field.length;
        out->fields.append(field);
        pos += kDescriptorSize;
    }
    if (out->fields.isEmpty()) {
        *fault = QStringLiteral("tabulka nemá žádné pole");
        return false;
    }
    if (out->recordLength != offset + 1) {
        *fault = QStringLiteral("hlavička udává délku záznamu %1 bajtů, ale pole dávají %2 bajtů")
                     .arg(out->recordLength)
                     .arg(offset + 1);
        return false;
    }
    // Every field is at least one byte long, so recordLength is at least 2 here and never divides
    // by zero. held counts the whole records after the header: e.g. a 129-byte header and 100-byte
    // records in a 429-byte file hold 3.
    const qint64 held = (fileSize - out->headerLength) / out->recordLength;
    if (held > std::numeric_limits<int>::max() / 2 || fileSize > kLargestFile) {
        *fault = QStringLiteral("soubor je příliš velký (%1 bajtů)").arg(fileSize);
        return false;
    }
    // A count above what the file holds means the file was cut; a lower count is allowed, since
    // countRecords() takes sound records past the count.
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
    // Fields must match the layout in number and in order; the fault lists the expected layout.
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
        // Types must be equal; names are compared with fieldNameMatches().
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
    // Only a space or an asterisk is a valid deletion flag.
    if (record[0] != kLiveFlag && record[0] != kDeletedFlag) {
        if (fault)
            *fault = QStringLiteral("záznam č. %1 má neplatný příznak výmazu %2")
                         .arg(row + 1)
                         .arg(hexByte(static_cast<uchar>(record[0])));
        return false;
    }
    // The fields of a deleted record are not checked, and days keeps its earlier values.
    if (record[0] == kDeletedFlag)
        return true;
    for (qsizetype f = 0; f < fields.size(); ++f) {
        const FieldInfo& field = fields.at(f);
        const char* p = record + 1 + field.offset;
        // Only D fields write their slot in days, as a julian day or kBlankDay; other slots keep
        // whatever they held.
        if (field.type == FieldType::Date) {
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

namespace {

constexpr char kPendingEditMark[] = "ALMEDIT1";
constexpr int kPendingEditMarkSize = 8;

quint32 blockChecksum(const char* p, qint64 size)
{
    quint32 hash = 2166136261u; // FNV-1a
    for (qint64 i = 0; i < size; ++i)
        hash = (hash ^ quint8(p[i])) * 16777619u;
    return hash;
}

} // namespace

QByteArray pendingEditBlock(int row, const QByteArray& record)
{
    // The block holds the end-mark byte and the eight mark bytes, then the row as a u32 at 9 and
    // the record size at 13. The record starts at 17 and a checksum of all earlier bytes ends the
    // block. With 100-byte records it is 121 bytes.
    QByteArray block(1 + kPendingEditMarkSize + 8, '\0');
    block[0] = kFileEnd;
    std::copy(kPendingEditMark, kPendingEditMark + kPendingEditMarkSize, block.begin() + 1);
    writeU32(block.data() + 1 + kPendingEditMarkSize, quint32(row));
    writeU32(block.data() + 5 + kPendingEditMarkSize, quint32(record.size()));
    block += record;
    QByteArray sum(4, '\0');
    writeU32(sum.data(), blockChecksum(block.constData(), block.size()));
    return block + sum;
}

PendingEdit findPendingEdit(const QByteArray& bytes, qint64 start, const Header& header)
{
    const int recordLength = header.recordLength;
    // The block must end exactly at the end of `bytes`, so its size fixes where it starts.
    const qint64 size = 1 + kPendingEditMarkSize + 8 + qint64(recordLength) + 4;
    if (bytes.size() < size || recordLength <= 0)
        return {};
    const char* block = bytes.constData() + bytes.size() - size;
    const qint64 blockPos = start + bytes.size() - size;
    // The block must start where a record would, after the header, so its first byte is the
    // table's own end mark. E.g. with a 129-byte header and 100-byte records it may start at 129,
    // 229, 329 and so on.
    if (blockPos < header.headerLength || (blockPos - header.headerLength) % recordLength != 0 ||
        block[0] != kFileEnd ||
        !std::equal(kPendingEditMark, kPendingEditMark + kPendingEditMarkSize, block + 1))
        return {};
    const char* numbers = block + 1 + kPendingEditMarkSize;
    // The row must name a record before the block: a block at 329 in the example above allows rows
    // 0 and 1. The stored length and the checksum must agree as well.
    const qint64 rowsBefore = (blockPos - header.headerLength) / recordLength;
    if (readU32(numbers + 4) != quint32(recordLength) ||
        readU32(block + size - 4) != blockChecksum(block, size - 4) || qint64(readU32(numbers)) >= rowsBefore)
        return {};
    PendingEdit edit;
    edit.row = int(readU32(numbers));
    edit.record = QByteArray(numbers + 8, recordLength);
    std::vector<qint32> days(size_t(header.fields.size()), kBlankDay);
    // The copy must be a live record that passes every field check; any block that fails a check
    // here gives row -1.
    if (edit.record.at(0) != kLiveFlag ||
        !checkRecord(edit.record.constData(), header.fields, edit.row, days.data(), nullptr))
        return {};
    return edit;
}

} // namespace dbf

using namespace dbf;

TableLayout TableLayout::diary()
{
    // checkLayout() requires exactly these fields, in this order and of these types.
    return {{{QStringLiteral("DATUM"), FieldType::Date},
             {QStringLiteral("UPOZORNIT"), FieldType::Logical},
             {QStringLiteral("ZÁZNAM"), FieldType::Character}}};
}

TableLayout TableLayout::nameDays()
{
    return {
        {{QStringLiteral("DATUM"), FieldType::Character}, {QStringLiteral("SVÁTEK"), FieldType::Character}}};
}

bool fieldNameMatches(const QString& expected, const QString& actual)
{
    // Names must have the same length in code units. Each character matches case-insensitively;
    // when the expected character is not ASCII, an underscore or its base letter also matches. So
    // ZÁZNAM accepts záznam, ZAZNAM and Z_ZNAM.
    if (expected.size() != actual.size())
        return false;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        const QChar e = expected.at(i);
        const QChar a = actual.at(i);
        if (e.toCaseFolded() == a.toCaseFolded())
            continue;
        if (e.unicode() >= 0x80 &&
            (a == QLatin1Char('_') || plainLetter(e).toCaseFolded() == a.toCaseFolded()))
            continue;
        return false;
    }
    return true;
}

} // namespace almarin
