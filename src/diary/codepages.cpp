/*
 * Converts between the bytes of the five dBASE code pages and Qt text. Each page's high half comes
 * from a generated 128-character array chosen by highHalf(). From it, a 256-entry byte table for
 * decoding and a sorted reverse table for encoding are built on first use and kept in
 * function-local statics. Bytes below 0x80 map to the same code unit in both directions.
 */
#include "diary/codepages.h"

#include <algorithm>
#include <array>
#include <utility>

namespace almarin {

namespace {

// Cp1250 and any value outside the enum both fall through to the CP1250 half.
const char16_t* highHalf(CodePage page)
{
    switch (page) {
    case CodePage::Cp437:
        return codepages::kCp437High;
    case CodePage::Cp850:
        return codepages::kCp850High;
    case CodePage::Cp852:
        return codepages::kCp852High;
    case CodePage::Cp1252:
        return codepages::kCp1252High;
    case CodePage::Cp1250:
        break;
    }
    return codepages::kCp1250High;
}

// Every byte's character, for decoding.
using ByteTable = std::array<char16_t, 256>;

ByteTable makeByteTable(CodePage page)
{
    ByteTable table;
    const char16_t* high = highHalf(page);
    for (int i = 0; i < 256; ++i)
        table[i] = i < 0x80 ? char16_t(i) : high[i - 0x80];
    return table;
}

// The array is indexed by the enum's value, so its entries must stay in the enum's declared order;
// every table is built on the first call and shared afterwards.
const ByteTable& byteTable(CodePage page)
{
    static const std::array<ByteTable, 5> tables = {
        makeByteTable(CodePage::Cp437), makeByteTable(CodePage::Cp850), makeByteTable(CodePage::Cp852),
        makeByteTable(CodePage::Cp1250), makeByteTable(CodePage::Cp1252)};
    return tables[static_cast<int>(page)];
}

// Characters of the high half sorted by code, for encoding.
using ReverseTable = std::array<std::pair<char16_t, uchar>, 128>;

// Pairs sort by character first, so lower_bound can search by character; if a character sits at
// two bytes, the lower byte sorts first and is the one encodeText() writes.
ReverseTable makeReverse(CodePage page)
{
    ReverseTable table;
    const char16_t* high = highHalf(page);
    for (int i = 0; i < 128; ++i)
        table[i] = {high[i], uchar(0x80 + i)};
    std::sort(table.begin(), table.end());
    return table;
}

const ReverseTable& reverseTable(CodePage page)
{
    static const std::array<ReverseTable, 5> tables = {
        makeReverse(CodePage::Cp437), makeReverse(CodePage::Cp850), makeReverse(CodePage::Cp852),
        makeReverse(CodePage::Cp1250), makeReverse(CodePage::Cp1252)};
    return tables[static_cast<int>(page)];
}

} // namespace

CodePage codePageForLanguageDriver(quint8 languageDriver)
{
    // Only the listed bytes pick a page; every other byte, 0 included, gives CP1250.
    switch (languageDriver) {
    case 0x64:
    case 0x1F:
    case 0x87:
        return CodePage::Cp852;
    case 0x57:
    case 0x03:
        return CodePage::Cp1252;
    case 0x01:
        return CodePage::Cp437;
    case 0x02:
        return CodePage::Cp850;
    default:
        return CodePage::Cp1250;
    }
}

QString codePageName(CodePage page)
{
    switch (page) {
    case CodePage::Cp437:
        return QStringLiteral("CP437");
    case CodePage::Cp850:
        return QStringLiteral("CP850");
    case CodePage::Cp852:
        return QStringLiteral("CP852");
    case CodePage::Cp1252:
        return QStringLiteral("CP1252");
    case CodePage::Cp1250:
        break;
    }
    return QStringLiteral("CP1250");
}

const char16_t* characterTable(CodePage page, bool lowerCase)
{
    if (!lowerCase)
        return byteTable(page).data();
    // Built on the first lower-case request from the plain tables; a character whose lower case is
    // more than one code unit keeps its own value, so each table still has 256 entries.
    static const std::array<ByteTable, 5> lowered = [] {
        std::array<ByteTable, 5> tables{};
        for (int p = 0; p < 5; ++p) {
            const ByteTable& plain = byteTable(static_cast<CodePage>(p));
            for (int b = 0; b < 256; ++b) {
                const QString lower = QString(QChar(plain[b])).toLower();
                tables[p][b] = lower.size() == 1 ? lower.at(0).unicode() : plain[b];
            }
        }
        return tables;
    }();
    return lowered[static_cast<int>(page)].data();
}

QString decodeText(CodePage page, const char* data, int length)
{
    const char16_t* table = byteTable(page).data();
    // One code unit per byte, so the text is exactly `length` long and is filled in place.
    QString text(length, Qt::Uninitialized);
    auto* out = reinterpret_cast<char16_t*>(text.data());
    const auto* in = reinterpret_cast<const uchar*>(data);
    for (int i = 0; i < length; ++i)
        out[i] = table[in[i]];
    return text;
}

bool encodeText(CodePage page, QStringView text, QByteArray* out, int* badIndex)
{
    const ReverseTable& reverse = reverseTable(page);
    // One byte per code unit, written in place; on failure the output is cleared and `badIndex`,
    // when given, holds the first character without a byte (e.g. 3 for the fourth). On success
    // `badIndex` is left untouched.
    out->resize(text.size());
    char* bytes = out->data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes[i] = char(c);
            continue;
        }
        // Searching with byte 0 lands on the first pair for the character, if there is one.
        const auto found = std::lower_bound(reverse.begin(), reverse.end(), std::make_pair(c, uchar(0)));
        if (found == reverse.end() || found->first != c) {
            if (badIndex)
                *badIndex = int(i);
            out->clear();
            return false;
        }
        bytes[i] = char(found->second);
    }
    return true;
}

} // namespace almarin
