/*
 * Tests the dBASE III table layer of the diary: code-page conversion by language driver,
 * field-name matching, reading and writing records byte for byte, recovery from crash leftovers,
 * sharing a file with a second writer, the index of dates, and refusal of broken files. Most tests
 * build exact file bytes with the RawTable and diaryRecord helpers, write them into a temporary
 * folder, then open them through DbfTable::open with the diary layout. Tests that write compare
 * the file afterwards with byte strings built the same way. A clock pinned to 7 March 2024 makes
 * the last-change date in each header predictable.
 */
#include "dbfbytes.h"
#include "diary/codepages.h"
#include "diary/dbftable.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace almarin;
using namespace almarin::testing;

namespace {

// Text rich in Czech diacritics, used where a value must survive encoding into the table's code
// page and decoding back.
const QString kCzech = QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy");

// Fixture giving each test its own scratch folder and a fixed "today"; tables are always opened
// with TableLayout::diary(), which expects a date, a logical and a text field in that order.
class TableTest : public ::testing::Test
{
  protected:
    // Every test file lives in the fixture's temporary folder, so tests never see one another's
    // files; the default name contains a diacritic so error messages are checked with a non-ASCII
    // path.
    QString path(const QString& name = QStringLiteral("Deník.dbf")) const { return m_dir.filePath(name); }

    // Writes a raw table and opens it as a diary; fails the test when it does not open.
    std::unique_ptr<DbfTable> openRaw(const RawTable& raw, const QString& name = QStringLiteral("Deník.dbf"))
    {
        // The raw bytes are written first and only then opened, so each test controls every byte
        // the reader sees.
        writeBytes(path(name), raw.bytes());
        QString error;
        // The error text is streamed into the expectation, so a failed open reports why rather
        // than just a null pointer.
        auto table = DbfTable::open(path(name), TableLayout::diary(), &error);
        EXPECT_TRUE(table) << qPrintable(error);
        return table;
    }

    // Creates an empty diary of date (8), logical (1) and text of the given width, then opens it;
    // with the default width a record is 1 deletion flag + 8 + 1 + 50 = 60 bytes.
    std::unique_ptr<DbfTable> createDiary(quint8 languageDriver = kLanguageDriverCp1250, int width = 50)
    {
        QString error;
        const bool created = DbfTable::create(path(),
                                              {{QStringLiteral("DATUM"), FieldType::Date, 8},
                                               {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                                               {QStringLiteral("ZÁZNAM"), FieldType::Character, width}},
                                              languageDriver, &error);
        // Creation is checked separately from opening so a failure points to the step that broke.
        EXPECT_TRUE(created) << qPrintable(error);
        auto table = DbfTable::open(path(), TableLayout::diary(), &error);
        EXPECT_TRUE(table) << qPrintable(error);
        return table;
    }

    // Removed with the fixture, along with every file a test wrote.
    QTemporaryDir m_dir{scratchTemplate()};
    // Pins "today", which the header's last-change date bytes take: 2024 is stored as 124 (years
    // after 1900), then 3 and 7.
    ClockAt m_clock{QDate(2024, 3, 7)};
};

// Builds the values of one record in field order: date, logical, text; a null QVariant or an
// invalid QDate stands for a blank field.
QVector<QVariant> day(QDate date, QVariant alert, const QString& text)
{
    return {date, alert, text};
}

// Copies a RowRange into a vector so row lists can be compared with EXPECT_EQ and printed on
// failure.
QVector<int> listed(RowRange rows)
{
    return QVector<int>(rows.begin(), rows.end());
}

// --- Code pages -----------------------------------------------------------------------

struct CodePageCase
{
    // Language-driver byte as stored in the table header.
    quint8 driver;
    // Name the code page is expected to report for that driver.
    const char* page;
    // Encoded bytes that must decode to text, and that text must encode back to exactly these
    // bytes.
    QByteArray bytes;
    // Expected decoded text, as UTF-16 so the source encoding cannot alter it.
    const char16_t* text;
};

TEST(CodePages, LanguageDriverChoosesThePageAndDecodesItsLetters)
{
    // The same phrase in two encodings; the expected text column of the cases below gives its
    // decoded form.
    const QByteArray cp1250("P\xF8\xEDli\x9A \x9Elu\x9Do\x75\xE8k\xFD k\xF9\xF2");
    const QByteArray cp852("P\xFD\xA1li\xE7 \xA7lu\x9Cou\x9Fk\xEC k\x85\xE5");
    // Several drivers map to one page: four drivers, 0x00 among them, give CP1250 and three give
    // CP852, so both tables written by other tools and tables with no driver set are read in a
    // Central European page.
    const CodePageCase cases[] = {
        {0xC8, "CP1250", cp1250, u"Příliš žluťoučký kůň"},
        {0x9B, "CP1250", cp1250, u"Příliš žluťoučký kůň"},
        {0x00, "CP1250", cp1250, u"Příliš žluťoučký kůň"},
        {0x4D, "CP1250", cp1250, u"Příliš žluťoučký kůň"},
        {0x64, "CP852", cp852, u"Příliš žluťoučký kůň"},
        {0x1F, "CP852", cp852, u"Příliš žluťoučký kůň"},
        {0x87, "CP852", cp852, u"Příliš žluťoučký kůň"},
        {0x57, "CP1252", QByteArray("\xE9\x80\xC4"), u"é€Ä"},
        {0x03, "CP1252", QByteArray("\xE9\x80\xC4"), u"é€Ä"},
        {0x01, "CP437", QByteArray("\x8E\x84\xE1"), u"Ääß"},
        {0x02, "CP850", QByteArray("\x8E\xE1\xB5"), u"ÄßÁ"},
    };
    // Each case is checked in both directions, so a page that decodes correctly but encodes to
    // other bytes still fails.
    for (const auto& c : cases) {
        // Reports which driver failed, since the loop runs every case in one test.
        SCOPED_TRACE(c.driver);
        const CodePage page = codePageForLanguageDriver(c.driver);
        EXPECT_EQ(codePageName(page), QLatin1String(c.page));
        EXPECT_EQ(decodeText(page, c.bytes.constData(), c.bytes.size()), QString::fromUtf16(c.text));
        QByteArray encoded;
        ASSERT_TRUE(encodeText(page, QString::fromUtf16(c.text), &encoded));
        EXPECT_EQ(encoded, c.bytes);
    }
}

// Decoding all 256 byte values and encoding them back must give the same bytes, so no two bytes of
// a page decode to one character and no byte is lost.
TEST(CodePages, EveryByteReadsAndWritesBackUnchanged)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    for (auto page :
         {CodePage::Cp437, CodePage::Cp850, CodePage::Cp852, CodePage::Cp1250, CodePage::Cp1252}) {
        SCOPED_TRACE(qPrintable(codePageName(page)));
        const QString text = decodeText(page, all.constData(), all.size());
        QByteArray back;
        ASSERT_TRUE(encodeText(page, text, &back));
        EXPECT_EQ(back, all);
    }
}

// A character the page cannot hold makes encoding fail, and the last argument reports where it is.
TEST(CodePages, CharacterOutsideThePageIsRefused)
{
    QByteArray out;
    int bad = -1;
    EXPECT_FALSE(encodeText(CodePage::Cp852, u"cena 5 €", &out, &bad));
    // The euro sign is the eighth character of the text, so its index is 7; CP852 has no euro
    // sign.
    EXPECT_EQ(bad, 7);
    EXPECT_FALSE(encodeText(CodePage::Cp1250, u"日", &out, &bad));
    // Text from outside the page's repertoire is refused as well; the position is not checked for
    // these two.
    EXPECT_FALSE(encodeText(CodePage::Cp1250, QString::fromUtf8("\xF0\x9F\x98\x80"), &out, &bad));
}

// --- Field names --------------------------------------------------------------------

TEST(FieldNames, MatchIgnoringCaseAndWrittenWithoutDiacritics)
{
    // Each case pairs the name the layout expects with a name found in a file and whether they
    // should match.
    struct Case
    {
        const char16_t* expected;
        const char16_t* actual;
        bool matches;
    } const cases[] = {
        {u"ZÁZNAM", u"ZÁZNAM", true},   {u"ZÁZNAM", u"záznam", true}, {u"ZÁZNAM", u"ZAZNAM", true},
        {u"ZÁZNAM", u"zaznam", true},   {u"ZÁZNAM", u"Z_ZNAM", true}, {u"SVÁTEK", u"SVATEK", true},
        {u"SVÁTEK", u"SV_TEK", true},   {u"DATUM", u"datum", true},   {u"ZÁZNAM", u"ZEZNAM", false},
        {u"ZÁZNAM", u"ZÁZNAMY", false}, {u"DATUM", u"D_TUM", false},  {u"DATUM", u"DATE", false},
        {u"ZÁZNAM", u"ZZNAM", false},
    };
    // Matching ignores case, and a letter with a diacritic may appear as its plain letter or as an
    // underscore; an underscore never stands for a plain letter (D_TUM fails), and a missing,
    // extra or different letter fails.
    for (const auto& c : cases) {
        EXPECT_EQ(fieldNameMatches(QString::fromUtf16(c.expected), QString::fromUtf16(c.actual)), c.matches)
            << QString::fromUtf16(c.actual).toStdString();
    }
}

// --- Reading ------------------------------------------------------------------------

TEST_F(TableTest, ReadsEachFieldTypeAsTheFileWroteIt)
{
    // One record per case: raw date digits, the logical byte and raw text, with the values the
    // reader should produce.
    struct Case
    {
        QByteArray date;
        char alert;
        QByteArray text;
        QVariant expectedDate;
        QVariant expectedAlert;
        QString expectedText;
    };
    // Logical T, t, Y and y read as true, F, f, N and n as false, a blank or '?' as a null
    // QVariant; a blank or all-zero date gives an invalid QDate; trailing blanks and NULs are cut
    // from text, leading blanks are kept.
    const QList<Case> cases = {
        {"20240229", 'T', "abc   ", QDate(2024, 2, 29), true, QStringLiteral("abc")},
        {"19991231", 't', "  lead", QDate(1999, 12, 31), true, QStringLiteral("  lead")},
        {"00010101", 'Y', "", QDate(1, 1, 1), true, QString()},
        {"99991231", 'y', "x", QDate(9999, 12, 31), true, QStringLiteral("x")},
        {"        ", 'F', "P\xF8\xEDli\x9A", QDate(), false, QStringLiteral("Příliš")},
        {"00000000", 'f', QByteArray("nul\0\0", 5), QDate(), false, QStringLiteral("nul")},
        {"20240105", 'N', "a", QDate(2024, 1, 5), false, QStringLiteral("a")},
        {"20240105", 'n', "a", QDate(2024, 1, 5), false, QStringLiteral("a")},
        {"20240105", ' ', "a", QDate(2024, 1, 5), QVariant(), QStringLiteral("a")},
        {"20240105", '?', "a", QDate(2024, 1, 5), QVariant(), QStringLiteral("a")},
    };
    QList<QByteArray> records;
    for (const auto& c : cases)
        records << diaryRecord(c.date, c.alert, c.text);
    // All cases go into one table so rows are also checked to be read at their own offsets.
    auto table = openRaw(diaryTable(records));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), cases.size());
    for (int row = 0; row < cases.size(); ++row) {
        SCOPED_TRACE(row);
        const Case& c = cases.at(row);
        EXPECT_EQ(table->value(row, 0), c.expectedDate);
        // Even a blank date comes back as a QDate, not as a null QVariant, so callers can always
        // call toDate().
        EXPECT_EQ(table->value(row, 0).typeId(), QMetaType::QDate);
        EXPECT_EQ(table->value(row, 1), c.expectedAlert);
        EXPECT_EQ(table->value(row, 2).toString(), c.expectedText);
    }
    EXPECT_EQ(table->fields().at(2).name, QStringLiteral("ZÁZNAM"));
    // Offsets are counted from the first field byte, past the deletion flag: the date takes 0..7
    // and the logical 8, so the text starts at 9.
    EXPECT_EQ(table->fields().at(2).offset, 9);
    // diaryTable writes driver 0xC8 unless a test changes it.
    EXPECT_EQ(table->languageDriver(), 0xC8);
}

TEST_F(TableTest, TablesOfOtherProgramsOpen)
{
    // Each case is a table as another program might write it: a differently spelt text field name,
    // its code page and its width.
    struct Case
    {
        const char* what;
        QByteArray name;
        quint8 driver;
        int width;
        QByteArray text;
        QString expected;
    } const cases[] = {
        {"plain name, driver 0", "ZAZNAM", 0x00, 50, "P\xF8\xEDli\x9A", QStringLiteral("Příliš")},
        {"underscore", "Z_ZNAM", 0x00, 50, "abc", QStringLiteral("abc")},
        {"lower case", "zaznam", 0x03, 50, "\xE9t\xE9", QStringLiteral("été")},
        {"CP852 name and text", kZaznam852, 0x64, 50, "\xA7lu\x9Cou\x9Fk\xEC", QStringLiteral("žluťoučký")},
        {"CP852 of other tools", kZaznam852, 0x1F, 50, "k\x85\xE5", QStringLiteral("kůň")},
        {"wider text field", kZaznam1250, 0xC8, 120, QByteArray(100, 'x') + "\xE8", QString(100, 'x') + u'č'},
        {"narrower text field", kZaznam1250, 0xC8, 10, "0123456789", QStringLiteral("0123456789")},
    };
    // Each case gets its own file name so a leftover from one case cannot affect the next.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The record is built with the same width as the field, so the record length in the header
        // stays consistent.
        RawTable raw = diaryTable({diaryRecord("20240105", 'T', c.text, c.width)}, c.name, c.width);
        raw.languageDriver = c.driver;
        auto table = openRaw(raw, QStringLiteral("t%1.dbf").arg(n++));
        ASSERT_TRUE(table);
        EXPECT_EQ(table->value(0, 2).toString(), c.expected);
        // However the name is spelt in the file, the field is found under the layout's name.
        EXPECT_EQ(table->fieldIndex(QStringLiteral("ZÁZNAM")), 2);
        EXPECT_EQ(table->languageDriver(), c.driver);
    }
}

// The text field may be wider than the default 50; its actual width, not the layout's, bounds what
// is accepted.
TEST_F(TableTest, WiderTextFieldKeepsLongerTextsAndRefusesBeyondItsWidth)
{
    auto table = createDiary(kLanguageDriverCp1250, 80);
    ASSERT_TRUE(table);
    // Seventy letters that each take one byte in CP1250, so they fit into 80 bytes.
    const QString seventy = QString(70, u'ř');
    QString error;
    ASSERT_EQ(table->append(day(QDate(2024, 1, 1), false, seventy), &error), 0) << qPrintable(error);
    EXPECT_EQ(table->value(0, 2).toString(), seventy);
    // 81 characters exceed the 80-byte field, so append returns -1 instead of a row number.
    EXPECT_EQ(table->append(day(QDate(2024, 1, 1), false, QString(81, 'a')), &error), -1);
}

// --- Writing ------------------------------------------------------------------------

TEST_F(TableTest, CreatedTableHasTheExpectedHeaderAndRefusesToOverwrite)
{
    auto table = createDiary();
    ASSERT_TRUE(table);
    const QByteArray bytes = readBytes(path());
    // A 32-byte header, three 32-byte field descriptors, the 0x0D header end mark and the 0x1A
    // file end mark: 130 bytes with no records.
    ASSERT_EQ(bytes.size(), 32 + 3 * 32 + 1 + 1);
    // Version byte 0x03: dBASE III without a memo file.
    EXPECT_EQ(quint8(bytes[0]), 0x03);
    EXPECT_EQ(quint8(bytes[1]), 124); // 2024
    EXPECT_EQ(quint8(bytes[2]), 3);
    EXPECT_EQ(quint8(bytes[3]), 7);
    // Bytes 4..7 hold the record count, little-endian; a new table has none.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray(4, '\0'));
    // Header length 129 = 32 + 3 * 32 + 1, the offset where records start.
    EXPECT_EQ(quint8(bytes[8]) | quint8(bytes[9]) << 8, 129);
    // Record length 60 = 1 deletion flag + 8 + 1 + 50.
    EXPECT_EQ(quint8(bytes[10]) | quint8(bytes[11]) << 8, 60);
    // The language driver passed to create is stored at byte 29.
    EXPECT_EQ(quint8(bytes[29]), 0xC8);
    // The third descriptor starts at 32 + 64; its name comes first, encoded in the table's code
    // page.
    EXPECT_EQ(bytes.mid(32 + 64, 6), kZaznam1250);
    // The field type letter follows the 11-byte name.
    EXPECT_EQ(bytes.at(32 + 64 + 11), 'C');
    EXPECT_EQ(quint8(bytes.at(32 + 64 + 16)), 50);
    EXPECT_EQ(bytes.at(128), '\x0D');
    EXPECT_EQ(bytes.at(129), '\x1A');

    QString error;
    // Creating over an existing file fails, names the file in the error and leaves the bytes as
    // they were.
    EXPECT_FALSE(DbfTable::create(path(), {{QStringLiteral("A"), FieldType::Character, 5}}, 0xC8, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("Deník.dbf"))) << qPrintable(error);
    EXPECT_EQ(readBytes(path()), bytes);
}

TEST_F(TableTest, AppendEditAndDeleteWriteExactlyTheirBytes)
{
    auto table = createDiary();
    ASSERT_TRUE(table);
    QString error;
    // append returns the new row's number, counting from 0.
    ASSERT_EQ(table->append(day(QDate(2024, 1, 5), true, kCzech), &error), 0) << qPrintable(error);
    ASSERT_EQ(table->append(day(QDate(), QVariant(), QString()), &error), 1) << qPrintable(error);

    QByteArray bytes = readBytes(path());
    QByteArray expectedText;
    ASSERT_TRUE(encodeText(CodePage::Cp1250, kCzech, &expectedText));
    // Header of 129 bytes, two 60-byte records and the end mark: 250 bytes.
    ASSERT_EQ(bytes.size(), 129 + 2 * 60 + 1);
    EXPECT_EQ(bytes.mid(129, 60), diaryRecord("20240105", 'T', expectedText));
    EXPECT_EQ(bytes.mid(189, 60), diaryRecord("        ", ' ', ""));
    EXPECT_EQ(bytes.at(249), '\x1A');
    // The record count in the header follows each append.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x02\0\0\0", 4));

    // update and markDeleted rewrite their records in place; the file keeps its size of 250 bytes.
    ASSERT_TRUE(table->update(1, day(QDate(2023, 12, 31), false, QStringLiteral("Silvestr")), &error));
    ASSERT_TRUE(table->markDeleted(0, &error));
    bytes = readBytes(path());
    // Deletion only sets the deletion flag to '*'; the record's data stays in the file.
    EXPECT_EQ(bytes.mid(129, 60), diaryRecord("20240105", 'T', expectedText, 50, '*'));
    EXPECT_EQ(bytes.mid(189, 60), diaryRecord("20231231", 'F', "Silvestr"));
    EXPECT_EQ(bytes.size(), 250);

    // What was written reads back the same after opening the file again.
    auto again = DbfTable::open(path(), TableLayout::diary(), &error);
    // A second object opened on the file reads what the first wrote.
    ASSERT_TRUE(again) << qPrintable(error);
    EXPECT_TRUE(again->isDeleted(0));
    EXPECT_EQ(again->value(0, 2).toString(), kCzech);
    EXPECT_EQ(again->record(1), day(QDate(2023, 12, 31), false, QStringLiteral("Silvestr")));
}

TEST_F(TableTest, ValuesThatDoNotFitAreRefusedAndNothingIsWritten)
{
    // Driver 0x64 selects CP852, so the euro sign has no byte in this table.
    auto table = createDiary(0x64); // CP852
    ASSERT_TRUE(table);
    QString error;
    ASSERT_EQ(table->append(day(QDate(2024, 1, 5), true, QStringLiteral("a")), &error), 0);
    const QByteArray before = readBytes(path());
    // Each case puts one value into one field, with a fragment the error must contain.
    struct Case
    {
        const char* what;
        int field;
        QVariant value;
        const char* fault;
    } const cases[] = {
        {"too long", 2, QString(51, 'x'), "51"},
        {"too long in Czech", 2, QString(51, u'ž'), "ZÁZNAM"},
        {"not in CP852", 2, QStringLiteral("cena 5 €"), "€"},
        {"text into a date", 0, QStringLiteral("5.1.2024"), "DATUM"},
        {"number into a logical", 1, 1, "UPOZORNIT"},
        {"date into a text", 2, QDate(2024, 1, 1), "ZÁZNAM"},
    };
    // accepts, append and update must all refuse each value; the file is compared once after the
    // loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared so a message left from an earlier case cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(table->accepts(c.field, c.value, &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QStringLiteral("Deník.dbf"))) << qPrintable(error);
        // Starts from the stored record and changes only the field under test, so the other values
        // are valid.
        QVector<QVariant> values = table->record(0);
        values[c.field] = c.value;
        EXPECT_EQ(table->append(values, &error), -1);
        EXPECT_FALSE(table->update(0, values, &error));
    }
    // No refused write has touched the file.
    EXPECT_EQ(readBytes(path()), before);
    // Exactly fifty Czech letters fit, and trailing blanks are not counted.
    EXPECT_TRUE(table->accepts(2, QString(50, u'ž'), &error)) << qPrintable(error);
    EXPECT_TRUE(table->accepts(2, QString(50, u'ž') + QStringLiteral("   "), &error)) << qPrintable(error);
    // Blank values are always accepted: a null logical and an invalid date.
    EXPECT_TRUE(table->accepts(1, QVariant(), &error));
    EXPECT_TRUE(table->accepts(0, QDate(), &error));
}

// --- Crash leftovers ------------------------------------------------------------------

TEST_F(TableTest, RecordStoredBeforeTheHeaderWasUpdatedIsKeptAndCountedAtTheNextWrite)
{
    // Two records are written but the header counts one, as when a write stored a record before
    // updating the count.
    RawTable raw = diaryTable({diaryRecord("20240101", 'F', "counted"), diaryRecord("20240102", 'T', "left")},
                              kZaznam852);
    raw.languageDriver = 0x1F;
    raw.count = 1;
    auto table = openRaw(raw);
    ASSERT_TRUE(table);
    // The second record is complete and valid, so it is read and indexed even though the count
    // does not include it.
    EXPECT_EQ(table->rowCount(), 2);
    EXPECT_EQ(table->value(1, 2).toString(), QStringLiteral("left"));
    EXPECT_EQ(listed(table->rowsWithDate(0, QDate(2024, 1, 2))), QVector<int>{1});
    // Opening only reads; the count is not repaired until a write.
    EXPECT_EQ(readBytes(path()), raw.bytes()) << "opening wrote to the file";

    QString error;
    ASSERT_TRUE(table->update(0, day(QDate(2024, 1, 1), true, QStringLiteral("edited")), &error));
    const QByteArray bytes = readBytes(path());
    // The next write updates the stored count to 2, taking in the extra record.
    EXPECT_EQ(bytes.mid(4, 4), QByteArray("\x02\0\0\0", 4));
    EXPECT_EQ(bytes.size(), raw.bytes().size());
    // Bytes 8..128 (header length, record length, descriptors, the language driver among them) are
    // untouched; only the count and the last-change date may change.
    EXPECT_EQ(bytes.mid(8, 129 - 8), raw.bytes().mid(8, 129 - 8))
        << "the rest of the header, its code page included";
}

TEST_F(TableTest, TornRecordIsIgnoredAndCutOffByTheNextWrite)
{
    // Each case is a tail after the last counted record that does not read as a full valid record.
    struct Case
    {
        const char* what;
        QByteArray tail;
    } const cases[] = {
        {"half a record", diaryRecord("20240102", 'T', "torn").left(30)},
        {"zeros of a record", QByteArray(60, '\0')},
        {"record with a broken date", diaryRecord("2024", 'T', "torn")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("torn%1.dbf").arg(n++);
        RawTable raw = diaryTable({diaryRecord("20240101", 'F', "kept")});
        // No file end mark, so the tail follows the last record directly.
        raw.fileEnd = false;
        raw.trailer = c.tail;
        auto table = openRaw(raw, name);
        ASSERT_TRUE(table);
        // Unlike a complete valid record, as in the previous test, these tails are not counted as
        // rows.
        EXPECT_EQ(table->rowCount(), 1);
        EXPECT_EQ(readBytes(path(name)), raw.bytes());

        QString error;
        // The new record takes the torn tail's place, at row 1.
        ASSERT_EQ(table->append(day(QDate(2024, 1, 3), false, QStringLiteral("new")), &error), 1)
            << qPrintable(error);
        RawTable expected =
            diaryTable({diaryRecord("20240101", 'F', "kept"), diaryRecord("20240103", 'F', "new")});
        QByteArray bytes = readBytes(path(name));
        // Bytes 1..3 hold the last-change date, which the write sets; copying them from the
        // expected table compares everything else.
        bytes[1] = expected.bytes()[1]; // the date of the last change is today's
        bytes[2] = expected.bytes()[2];
        bytes[3] = expected.bytes()[3];
        EXPECT_EQ(bytes, expected.bytes());
    }
}

TEST_F(TableTest, EditCutsOffATornTail)
{
    RawTable raw = diaryTable({diaryRecord("20240101", 'F', "kept")});
    // Garbage after the file end mark.
    raw.trailer = "garbage";
    auto table = openRaw(raw);
    ASSERT_TRUE(table);
    QString error;
    // Any write, not only an append, truncates the file to header, counted records and one end
    // mark.
    ASSERT_TRUE(table->markDeleted(0, &error)) << qPrintable(error);
    const QByteArray bytes = readBytes(path());
    // 129 header bytes + one 60-byte record + the end mark = 190.
    EXPECT_EQ(bytes.size(), 129 + 60 + 1);
    EXPECT_EQ(bytes.at(129), '*');
    EXPECT_EQ(bytes.back(), '\x1A');
}

// --- Other writers --------------------------------------------------------------------

TEST_F(TableTest, RecordsOfAnotherWriterAreNeverOverwritten)
{
    // Two objects on one file stand for two programs writing the same diary.
    auto mine = createDiary();
    ASSERT_TRUE(mine);
    QString error;
    auto theirs = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(theirs);

    ASSERT_EQ(mine->append(day(QDate(2024, 1, 1), false, QStringLiteral("mine 1")), &error), 0);
    // theirs gets row 1, not 0: before appending it reads records added since it opened, so mine's
    // record is not overwritten.
    ASSERT_EQ(theirs->append(day(QDate(2024, 1, 2), true, QStringLiteral("theirs 1")), &error), 1)
        << "the second writer took in the first one's record";
    ASSERT_EQ(mine->append(day(QDate(2024, 1, 3), false, QStringLiteral("mine 2")), &error), 2);
    // mine has also taken in theirs' record and indexed its date.
    EXPECT_EQ(mine->value(1, 2).toString(), QStringLiteral("theirs 1"));
    EXPECT_EQ(listed(mine->rowsWithDate(0, QDate(2024, 1, 2))), QVector<int>{1});

    // An edit also takes in the other writer's records first.
    ASSERT_EQ(theirs->append(day(QDate(2024, 1, 4), false, QStringLiteral("theirs 2")), &error), 3);
    // Before writing its own record in place, update takes in the record theirs appended, so mine
    // ends with four rows.
    ASSERT_TRUE(mine->update(0, day(QDate(2024, 1, 1), true, QStringLiteral("mine 1 edited")), &error));
    EXPECT_EQ(mine->rowCount(), 4);

    auto fresh = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(fresh);
    ASSERT_EQ(fresh->rowCount(), 4);
    const QStringList texts = {QStringLiteral("mine 1 edited"), QStringLiteral("theirs 1"),
                               QStringLiteral("mine 2"), QStringLiteral("theirs 2")};
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(fresh->value(row, 2).toString(), texts.at(row));
    // The header count matches all four records.
    EXPECT_EQ(readBytes(path()).mid(4, 4), QByteArray("\x04\0\0\0", 4));
}

TEST_F(TableTest, ReloadTakesInOtherWritersEditsAndDeletionsAndKeepsRowNumbers)
{
    auto mine = createDiary();
    ASSERT_TRUE(mine);
    QString error;
    ASSERT_EQ(mine->append(day(QDate(2024, 1, 1), false, QStringLiteral("a")), &error), 0);
    ASSERT_EQ(mine->append(day(QDate(2024, 1, 2), false, QStringLiteral("b")), &error), 1);
    // theirs opens after two appends, then deletes row 0, edits row 1 and appends row 2.
    auto theirs = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(theirs);
    ASSERT_TRUE(theirs->markDeleted(0, &error));
    ASSERT_TRUE(theirs->update(1, day(QDate(2024, 2, 2), true, QStringLiteral("B")), &error));
    ASSERT_EQ(theirs->append(day(QDate(2024, 1, 1), false, QStringLiteral("c")), &error), 2);

    // reload re-reads the whole file, taking in edits and deletions as well as new records.
    ASSERT_TRUE(mine->reload(&error)) << qPrintable(error);
    EXPECT_TRUE(mine->isDeleted(0));
    EXPECT_EQ(mine->value(1, 2).toString(), QStringLiteral("B"));
    // Row numbers stay fixed: the deleted row 0 keeps its number and drops out of the index, and
    // the new record is row 2.
    EXPECT_EQ(listed(mine->rowsWithDate(0, QDate(2024, 1, 1))), QVector<int>{2});
    EXPECT_EQ(listed(mine->rowsWithDate(0, QDate(2024, 2, 2))), QVector<int>{1});
    EXPECT_TRUE(mine->rowsWithDate(0, QDate(2024, 1, 2)).isEmpty());
}

TEST_F(TableTest, RestructuredOrShortenedFileIsNotWrittenTo)
{
    // The file is opened with two records, then replaced behind the table's back.
    auto table = openRaw(diaryTable({diaryRecord("20240101", 'F', "a"), diaryRecord("20240102", 'F', "b")}));
    ASSERT_TRUE(table);
    struct Case
    {
        const char* what;
        RawTable raw;
        const char* fault;
    };
    // A wider text field changes the record layout; a file with fewer records than were read means
    // records were lost.
    const QList<Case> cases = {
        {"wider text field", diaryTable({diaryRecord("20240101", 'F', "a", 60)}, kZaznam1250, 60), "stavbu"},
        {"one record fewer", diaryTable({diaryRecord("20240101", 'F', "a")}), "zkrátil"},
    };
    // Each write and reload must refuse either change without writing, and the table keeps its two
    // rows.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray other = c.raw.bytes();
        writeBytes(path(), other);
        QString error;
        EXPECT_EQ(table->append(day(QDate(2024, 1, 3), false, QStringLiteral("c")), &error), -1);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << qPrintable(error);
        EXPECT_FALSE(table->update(0, day(QDate(2024, 1, 3), false, QStringLiteral("c")), &error));
        EXPECT_FALSE(table->markDeleted(0, &error));
        EXPECT_FALSE(table->reload(&error));
        EXPECT_EQ(readBytes(path()), other);
        EXPECT_EQ(table->rowCount(), 2);
    }
}

// --- The index of dates -------------------------------------------------------------

TEST_F(TableTest, IndexOfDatesFollowsEveryChange)
{
    auto table = createDiary();
    ASSERT_TRUE(table);
    QString error;
    const QDate a(2024, 5, 1);
    const QDate b(2024, 5, 2);
    // Dates alternate so each one's rows are not contiguous.
    for (QDate date : {a, b, a, b, a})
        ASSERT_GE(table->append(day(date, false, QString()), &error), 0);
    // Rows of a date are listed in ascending order.
    EXPECT_EQ(listed(table->rowsWithDate(0, a)), (QVector<int>{0, 2, 4}));
    EXPECT_EQ(listed(table->rowsWithDate(0, b)), (QVector<int>{1, 3}));

    // Moving row 3 to another date takes it off the old date's list and puts it into order on the
    // new one's.
    ASSERT_TRUE(table->update(3, day(a, true, QStringLiteral("moved")), &error));
    EXPECT_EQ(listed(table->rowsWithDate(0, a)), (QVector<int>{0, 2, 3, 4}));
    EXPECT_EQ(listed(table->rowsWithDate(0, b)), (QVector<int>{1}));

    // Deleted rows drop out of every list.
    ASSERT_TRUE(table->markDeleted(0, &error));
    ASSERT_TRUE(table->markDeleted(1, &error));
    EXPECT_EQ(listed(table->rowsWithDate(0, a)), (QVector<int>{2, 3, 4}));
    EXPECT_TRUE(table->rowsWithDate(0, b).isEmpty());

    // A row with a blank date leaves the list of its old date.
    ASSERT_TRUE(table->update(2, day(QDate(), false, QString()), &error));
    EXPECT_EQ(listed(table->rowsWithDate(0, a)), (QVector<int>{3, 4}));
    // Only date fields are indexed; other or out-of-range field numbers give an empty range.
    EXPECT_TRUE(table->rowsWithDate(1, a).isEmpty()) << "not a date field";
    EXPECT_TRUE(table->rowsWithDate(7, a).isEmpty());

    ASSERT_TRUE(table->reload(&error));
    EXPECT_EQ(listed(table->rowsWithDate(0, a)), (QVector<int>{3, 4}));
    // Blank dates are listed under an invalid QDate, here row 2.
    EXPECT_EQ(listed(table->rowsWithDate(0, QDate())), (QVector<int>{2}));
}

// Every day of years where the calendar's rules change, and the numbers around them that
// are no day: a day reads as the date it names and is found under it; a file holding
// anything else does not open.
TEST_F(TableTest, DateDigitsReadAsTheCalendarHasThem)
{
    // Valid days become records; the day they name is kept in dates at the same index as its row.
    QList<QByteArray> records;
    QList<QDate> dates;
    // QDate has no year 0, so these two strings are invalid although their month and day are real.
    QList<QByteArray> notDays = {"00000101", "00001231"};
    for (int year : {1, 4, 100, 1582, 1900, 2000, 2023, 2024, 9999}) {
        // Months 0 and 13 and days 0, 29..32 give the invalid neighbours of real days, collected
        // in notDays.
        for (int month = 0; month <= 13; ++month) {
            for (int dayOfMonth = 0; dayOfMonth <= 32; ++dayOfMonth) {
                const QByteArray digits = QStringLiteral("%1%2%3")
                                              .arg(year, 4, 10, QLatin1Char('0'))
                                              .arg(month, 2, 10, QLatin1Char('0'))
                                              .arg(dayOfMonth, 2, 10, QLatin1Char('0'))
                                              .toLatin1();
                const QDate date(year, month, dayOfMonth);
                if (date.isValid()) {
                    records << diaryRecord(digits, 'F', "x");
                    dates << date;
                } else {
                    notDays << digits;
                }
            }
        }
    }
    // One table holds every valid day of all years, so each lookup must find exactly its own row.
    auto table = openRaw(diaryTable(records));
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), dates.size());
    for (int row = 0; row < dates.size(); ++row) {
        SCOPED_TRACE(dates.at(row).toString(Qt::ISODate).toStdString());
        EXPECT_EQ(table->value(row, 0), QVariant(dates.at(row)));
        EXPECT_EQ(listed(table->rowsWithDate(0, dates.at(row))), QVector<int>{row});
    }
    // Dates beyond the four-digit range of the field are found in no row.
    EXPECT_TRUE(table->rowsWithDate(0, QDate(10000, 1, 1)).isEmpty());
    EXPECT_TRUE(table->rowsWithDate(0, QDate(-1, 12, 31)).isEmpty());

    // Each invalid string is tried alone in a fresh file, so one bad date is enough to refuse the
    // open.
    for (const QByteArray& digits : std::as_const(notDays)) {
        SCOPED_TRACE(digits.constData());
        writeBytes(path(), diaryTable({diaryRecord(digits, 'F', "x")}).bytes());
        QString error;
        EXPECT_FALSE(DbfTable::open(path(), TableLayout::diary(), &error));
        EXPECT_TRUE(error.contains(QStringLiteral("neobsahuje platné datum"))) << qPrintable(error);
    }
}

// A random stream of appends (out of order, repeated days, blank dates), edits that move
// a record to another day, deletions, records appended by a second writer, reloads and
// fresh opens; after each step every day's rows are those a scan of the table finds.
TEST_F(TableTest, IndexOfDatesMatchesAScanThroughRandomChanges)
{
    auto table = createDiary();
    ASSERT_TRUE(table);
    QString error;
    // A second object appends behind table's back, as another program would.
    auto other = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(other) << qPrintable(error);

    // The invalid date stands for blank dates; the other twelve are 37 days apart, from 200 days
    // before 2024-01-01 to 207 days after.
    QList<QDate> pool = {QDate()};
    for (int i = 0; i < 12; ++i)
        pool << QDate(2024, 1, 1).addDays(i * 37 - 200);
    // A fixed seed makes the sequence of steps the same in every run, so a failure can be
    // reproduced.
    std::mt19937 random(20240307);
    auto anyDate = [&] { return pool.at(int(random() % pool.size())); };
    // Picks a row that is not deleted, or -1 if there is none, so edits and deletions always hit
    // live rows.
    auto liveRow = [&]() -> int {
        QVector<int> live;
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isDeleted(row))
                live << row;
        }
        return live.isEmpty() ? -1 : live.at(int(random() % live.size()));
    };
    // Compares the index with a plain scan for every date of the pool, the blank date included.
    auto checkAgainstScan = [&](int step) {
        SCOPED_TRACE(step);
        for (const QDate& date : std::as_const(pool)) {
            QVector<int> scanned;
            for (int row = 0; row < table->rowCount(); ++row) {
                if (!table->isDeleted(row) && table->value(row, 0).toDate() == date)
                    scanned << row;
            }
            ASSERT_EQ(listed(table->rowsWithDate(0, date)), scanned)
                << qPrintable(date.toString(Qt::ISODate));
        }
    };

    for (int step = 0; step < 400; ++step) {
        // Shares of the 100 values: 40 appends, 20 edits, 15 deletions, 15 appends by the other
        // writer, 6 reloads, 4 fresh opens.
        const int action = int(random() % 100);
        if (action < 40) {
            ASSERT_GE(table->append(day(anyDate(), false, QStringLiteral("a")), &error), 0)
                << qPrintable(error);
        } else if (action < 60) {
            const int row = liveRow();
            if (row >= 0) {
                ASSERT_TRUE(table->update(row, day(anyDate(), true, QStringLiteral("e")), &error));
            }
        } else if (action < 75) {
            const int row = liveRow();
            if (row >= 0) {
                ASSERT_TRUE(table->markDeleted(row, &error));
            }
        } else if (action < 90) {
            // Seen by `table` at its next write or reload.
            ASSERT_GE(other->append(day(anyDate(), false, QStringLiteral("o")), &error), 0);
        } else if (action < 96) {
            ASSERT_TRUE(table->reload(&error)) << qPrintable(error);
        } else {
            // Released before reopening, so the old object is gone before the new one reads the
            // file.
            table.reset();
            table = DbfTable::open(path(), TableLayout::diary(), &error);
            ASSERT_TRUE(table) << qPrintable(error);
        }
        checkAgainstScan(step);
        // ASSERT_EQ inside the lambda only leaves the lambda, so the loop stops here after the
        // first fatal failure.
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// --- Files that cannot be read ------------------------------------------------------

struct BrokenCase
{
    // Short description, shown by SCOPED_TRACE.
    const char* what;
    // The whole file content.
    QByteArray bytes;
    const char* fault; // a fragment of the error that names the fault
};

// Builds files that must each be refused, each by a different check of the header, descriptors or
// records.
QList<BrokenCase> brokenFiles()
{
    const QByteArray one = diaryRecord("20240101", 'F', "a");
    const QByteArray two = diaryRecord("20240102", 'T', "b");
    QList<BrokenCase> cases;
    // An empty file is refused as shorter than a header.
    cases.append({"empty file", QByteArray(), "kratší než hlavička"});
    cases.append({"a few bytes", QByteArray("\x03\x7C\x01"), "kratší než hlavička"});
    cases.append(
        {"text file", QByteArray("DATUM;ZAZNAM\r\n1.1.2024;Novy rok\r\n"), "není to tabulka dBASE III"});
    {
        RawTable t = diaryTable({one});
        // Version bytes other than 0x03 are refused, and the error quotes the byte.
        t.version = 0x83;
        cases.append({"dBASE III with memo", t.bytes(), "první bajt je 0x83"});
        t.version = 0x30;
        cases.append({"FoxPro table", t.bytes(), "první bajt je 0x30"});
    }
    {
        RawTable t = diaryTable({one});
        // A header length of 40 cannot hold three descriptors; the file is cut to end with the
        // header.
        t.headerLength = 40;
        cases.append({"header length too small", t.bytes().left(129), "nejméně"});
    }
    {
        QByteArray b = diaryTable({one}).bytes();
        b[8] = char(0x10);
        b[9] = char(0x27); // 10000
        cases.append({"header length beyond the file", b, "10000"});
    }
    {
        QByteArray b = diaryTable({one}).bytes();
        b[128] = 'X'; // no header end mark
        cases.append({"no header end mark", b, "přesahuje délku hlavičky"});
    }
    {
        RawTable t = diaryTable({one});
        t.recordLength = 59;
        // The record length must equal 1 + the sum of field lengths, here 60; neither less nor
        // more is accepted.
        cases.append({"record length lies", t.bytes(), "délku záznamu 59"});
        t.recordLength = 200;
        cases.append({"record length far too big", t.bytes(), "délku záznamu 200"});
    }
    {
        RawTable t = diaryTable({one, two});
        t.count = 3;
        cases.append({"count beyond the file", t.bytes(), "udává 3 záznamů"});
        // The largest 32-bit count must be reported as itself, not wrapped or made negative.
        t.count = 0xFFFFFFFF;
        cases.append({"count huge", t.bytes(), "4294967295"});
    }
    cases.append(
        {"truncated in the records", diaryTable({one, two}).bytes().left(129 + 90), "udává 2 záznamů"});
    // 100 bytes end inside the field descriptors.
    cases.append({"truncated in the header", diaryTable({one}).bytes().left(100), "soubor má jen 100 bajtů"});
    {
        RawTable t = diaryTable({one});
        t.fields.swapItemsAt(0, 1);
        // The record is reordered to match the swapped fields, so only the field order is wrong.
        t.records = {QByteArray(" F20240101") + QByteArray(50, 'a')};
        cases.append(
            {"fields in another order", t.bytes(), "pole č. 1 je UPOZORNIT (L), očekává se DATUM (D)"});
    }
    {
        RawTable t = diaryTable({one});
        t.fields[0].name = "DATE";
        cases.append({"other field name", t.bytes(), "pole č. 1 je DATE (D)"});
        t = diaryTable({one});
        t.fields[2].name = "POZNAMKA";
        cases.append({"other text field name", t.bytes(), "pole č. 3 je POZNAMKA (C)"});
    }
    {
        // The extra byte in the record matches the extra one-byte field, so only the field count
        // is wrong.
        RawTable t = diaryTable({one + "x"});
        t.fields.append({"NAVIC", 'C', 1});
        cases.append({"one field more", t.bytes(), "tabulka má 4 polí"});
        // The record keeps the deletion flag, the date and the logical: 10 bytes for two fields.
        t = diaryTable({one.left(10)});
        t.fields.removeLast();
        cases.append({"one field fewer", t.bytes(), "tabulka má 2 polí"});
    }
    {
        RawTable t = diaryTable({one});
        t.fields[2].type = 'N';
        cases.append({"numeric field", t.bytes(), "typ „N“"});
        t.fields[2].type = 'M';
        cases.append({"memo field", t.bytes(), "typ „M“"});
    }
    {
        // A six-digit date with a six-byte date field; the date field must be exactly 8.
        RawTable t = diaryTable({QByteArray(" 240101F") + QByteArray(50, 'a')});
        t.fields[0].length = 6;
        cases.append({"date field of 6", t.bytes(), "délku 6 místo 8"});
        t = diaryTable({one.left(9) + "TT" + one.mid(10)});
        t.fields[1].length = 2;
        cases.append({"logical field of 2", t.bytes(), "délku 2 místo 1"});
        t = diaryTable({one});
        t.fields[2].length = 0;
        t.recordLength = 60;
        // The text field has length 0 while the record length is forced to 60.
        cases.append({"text field of 0", t.bytes(), "nulovou délku"});
        t = diaryTable({one});
        t.fields[1].name = QByteArray();
        cases.append({"field without a name", t.bytes(), "pole č. 2 nemá jméno"});
    }
    // Record numbers in messages count from 1, so the second record is "č. 2".
    cases.append({"letters in a date", diaryTable({one, diaryRecord("2024AB01", 'F', "x")}).bytes(),
                  "záznam č. 2: pole DATUM neobsahuje platné datum („2024AB01“)"});
    cases.append({"30 February", diaryTable({diaryRecord("20240230", 'F', "x")}).bytes(), "„20240230“"});
    cases.append({"month 13", diaryTable({diaryRecord("20241301", 'F', "x")}).bytes(), "„20241301“"});
    cases.append({"half blank date", diaryTable({diaryRecord("2024    ", 'F', "x")}).bytes(), "„2024    “"});
    cases.append({"bad logical", diaryTable({diaryRecord("20240101", 'X', "x")}).bytes(),
                  "záznam č. 1: pole UPOZORNIT neobsahuje platnou logickou hodnotu („X“)"});
    // An unprintable byte is shown escaped in the message.
    cases.append({"zero logical", diaryTable({diaryRecord("20240101", '\0', "x")}).bytes(), "„\\x00“"});
    // A deletion flag must be a blank or '*'; 0x23 is '#'.
    cases.append({"bad deletion flag", diaryTable({one, diaryRecord("20240101", 'F', "x", 50, '#')}).bytes(),
                  "záznam č. 2 má neplatný příznak výmazu 0x23"});
    return cases;
}

// Each broken file must be refused with its native path and fault in the error, and opening must
// not alter it.
TEST_F(TableTest, BrokenFilesGiveAnErrorNamingFileAndFaultAndStayUnchanged)
{
    int n = 0;
    for (const BrokenCase& c : brokenFiles()) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("broken%1.dbf").arg(n++);
        writeBytes(path(name), c.bytes);
        QString error;
        EXPECT_FALSE(DbfTable::open(path(name), TableLayout::diary(), &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(path(name)))) << qPrintable(error);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.fault))) << qPrintable(error);
        EXPECT_EQ(readBytes(path(name)), c.bytes);
    }
}

TEST_F(TableTest, DeletedRecordsAreNotCheckedForValidValues)
{
    // The first record is deleted and holds an invalid date and logical, yet the table opens.
    auto table =
        openRaw(diaryTable({diaryRecord("garbage!", 'X', "x", 50, '*'), diaryRecord("20240101", 'T', "y")}));
    ASSERT_TRUE(table);
    EXPECT_TRUE(table->isDeleted(0));
    // A deleted row's fields read as null QVariants.
    EXPECT_FALSE(table->value(0, 0).isValid());
    EXPECT_EQ(listed(table->rowsWithDate(0, QDate(2024, 1, 1))), QVector<int>{1});
}

TEST_F(TableTest, MissingFileOrFolderGivesAClearError)
{
    // A missing file, a file in a missing folder, and a folder given as the file.
    struct Case
    {
        QString path;
        QString fault;
    } const cases[] = {
        {path(QStringLiteral("Žádný.dbf")), QStringLiteral("soubor neexistuje")},
        {m_dir.filePath(QStringLiteral("nic/Deník.dbf")), QStringLiteral("složka")},
        {m_dir.path(), QStringLiteral("je to složka")},
    };
    for (const auto& c : cases) {
        QString error;
        EXPECT_FALSE(DbfTable::open(c.path, TableLayout::diary(), &error));
        EXPECT_TRUE(error.contains(QDir::toNativeSeparators(c.path))) << qPrintable(error);
        EXPECT_TRUE(error.contains(c.fault)) << qPrintable(error);
    }
    // Opening a missing file does not create it.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("Žádný.dbf"))));
}

// Every header and field-descriptor byte of a sound table is replaced by several values
// and the table opened; when it opens, every record is read.
TEST_F(TableTest, MutatedHeadersNeverCrash)
{
    // The sound table holds a valid record, a blank one and a deleted one, so each kind is read
    // after a mutation.
    RawTable raw = diaryTable({diaryRecord("20240101", 'T', "P\xF8\xEDli\x9A"),
                               diaryRecord("        ", ' ', ""), diaryRecord("20240102", 'F', "x", 50, '*')});
    const QByteArray sound = raw.bytes();
    const QString name = path(QStringLiteral("mutant.dbf"));
    int opened = 0;
    int refused = 0;
    // Opens one variant and, if it opens, reads every row, field, record and a date lookup; the
    // results are ignored, only not crashing matters.
    auto probe = [&](const QByteArray& bytes) {
        writeBytes(name, bytes);
        QString error;
        auto table = DbfTable::open(name, TableLayout::diary(), &error);
        if (!table) {
            ++refused;
            EXPECT_FALSE(error.isEmpty());
            return;
        }
        ++opened;
        for (int row = 0; row < table->rowCount(); ++row) {
            table->isDeleted(row);
            for (int f = 0; f < table->fields().size(); ++f)
                table->value(row, f);
            table->record(row);
        }
        table->rowsWithDate(0, QDate(2024, 1, 1));
    };
    // Every byte of header and descriptors up to the end mark at 128 is tried.
    for (int at = 0; at < 129; ++at) {
        const uchar original = uchar(sound.at(at));
        // Fixed values include the mark bytes, the deletion flag and the type letters used in this
        // file, plus three values derived from the byte itself.
        for (int value : {0x00, 0x01, 0x02, 0x03, 0x0D, 0x1A, 0x20, 0x2A, 0x43, 0x44, 0x4C, 0x7F, 0x80, 0xFF,
                          original ^ 0x80, (original + 1) & 0xFF, (original - 1) & 0xFF}) {
            QByteArray bytes = sound;
            bytes[at] = char(value);
            probe(bytes);
        }
    }
    // Every truncation of the file, from empty to one byte short.
    for (int length = 0; length < sound.size(); ++length)
        probe(sound.left(length));
    // Both outcomes must occur at least once, so the probe cannot pass by always refusing or
    // always opening.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

} // namespace
