// Diaries written by other programs open in our engine with their Czech text intact:
// python3-dbf in Windows-1250 and in both Czech DOS code-page bytes, and tables as a
// spreadsheet saves them (plain or "_" letters in the field name, language driver 0).
// Records that our engine adds to such a table read right in the program that made it.

#include "readers.h"

#include "core/datafolder.h"
#include "diary/dbftable.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;
using interop::DayRow;

namespace {

const QList<DayRow> kRows = {
    {QDate(2004, 1, 5), true, QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")},
    {QDate(), false, QStringLiteral("ĚŠČŘŽÝÁÍÉÚŮ ďťň")},
    {QDate(2004, 2, 29), std::nullopt, QStringLiteral("bez upozornění")},
    {QDate(2010, 10, 28), false, QStringLiteral("smazaný řádek")},
    {QDate(2024, 12, 24), true, QString()},
};
const QList<bool> kDeleted = {false, false, false, true, false};

// Letters that both Czech code pages have (CP852 has no dash "–" nor quotes „“).
const DayRow kAddedByUs = {QDate(2031, 7, 17), true, QStringLiteral("Ó, ty úžasná ťapko - přidáno")};

QVector<QVariant> Values(const DayRow& row)
{
    return {row.date, row.alert ? QVariant(*row.alert) : QVariant(), row.text};
}

// Checks every stored record of `table` against `rows`.
void ExpectRows(const DbfTable& table, const QList<DayRow>& rows, const QList<bool>& deleted)
{
    ASSERT_EQ(table.rowCount(), rows.size());
    for (int i = 0; i < table.rowCount(); ++i) {
        EXPECT_EQ(table.isDeleted(i), deleted.at(i)) << "row " << i;
        if (deleted.at(i))
            continue;
        const DayRow& row = rows.at(i);
        EXPECT_EQ(table.value(i, 0).toDate(), row.date) << "row " << i;
        EXPECT_EQ(table.value(i, 1), Values(row).at(1)) << "row " << i;
        EXPECT_EQ(table.value(i, 2).toString(), row.text) << "row " << i;
    }
}

struct PythonCase
{
    const char* codePage;  // as python3-dbf takes it
    quint8 languageDriver; // the byte it writes
    const char* decoder;   // python3-dbf's name for it
};

class PythonDbfTables : public ::testing::TestWithParam<PythonCase>
{
  protected:
    QTemporaryDir folder;
};

TEST_P(PythonDbfTables, OpenInOursAndTakeOurRecords)
{
    const PythonCase& c = GetParam();
    const QString path = folder.filePath(QStringLiteral("Deník.dbf"));
    QString error;
    ASSERT_TRUE(interop::WriteWithPythonDbf(path, QString::fromLatin1(c.codePage), QStringLiteral("ZÁZNAM"),
                                            kRows, kDeleted, QString(), &error))
        << error.toStdString();

    {
        std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), &error);
        ASSERT_TRUE(table) << error.toStdString();
        EXPECT_EQ(table->languageDriver(), c.languageDriver);
        ExpectRows(*table, kRows, kDeleted);
        // Our record goes in in the table's own code page, and the byte stays.
        ASSERT_EQ(table->append(Values(kAddedByUs), &error), kRows.size()) << error.toStdString();
        EXPECT_EQ(table->languageDriver(), c.languageDriver);
    }

    const interop::TableReading reading = interop::ReadWithPythonDbf(path);
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    EXPECT_EQ(reading.codePage, QString::fromLatin1(c.decoder));
    QList<DayRow> expected;
    for (qsizetype i = 0; i < kRows.size(); ++i)
        if (!kDeleted.at(i))
            expected << kRows.at(i);
    expected << kAddedByUs;
    EXPECT_EQ(reading.visible, expected);
}

INSTANTIATE_TEST_SUITE_P(
    CodePages, PythonDbfTables,
    ::testing::Values(PythonCase{"cp1250", 0xC8, "cp1250"},
                      // python3-dbf's "cp852" is the byte of the Czech DOS tools
                      PythonCase{"cp852", 0x1F, "cp852"}, PythonCase{"0x64", 0x64, "cp852"}),
    [](const ::testing::TestParamInfo<PythonCase>& info) {
        return QStringLiteral("Byte%1").arg(info.param.languageDriver, 2, 16).toStdString();
    });

// A spreadsheet that saves the diary writes plain names and no code page (byte 0), its
// text in Windows-1250.
TEST(SpreadsheetTables, PlainFieldNameAndNoCodePage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Deník.dbf"));
    QString error;
    ASSERT_TRUE(interop::WriteWithPythonDbf(path, QStringLiteral("cp1250"), QStringLiteral("ZAZNAM"), kRows,
                                            kDeleted, QStringLiteral("0"), &error))
        << error.toStdString();
    std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->languageDriver(), 0);
    EXPECT_EQ(table->fields().at(2).name, QStringLiteral("ZAZNAM"));
    ExpectRows(*table, kRows, kDeleted);
}

TEST(SpreadsheetTables, SavedByLibreOfficeCalc)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("Deník.dbf"));
    QList<DayRow> rows;
    for (qsizetype i = 0; i < kRows.size(); ++i)
        if (!kDeleted.at(i))
            rows << kRows.at(i);
    rows = interop::AsCalcSavesThem(rows);
    QString error;
    ASSERT_TRUE(interop::WriteWithLibreOffice(path, rows, folder.path(), &error)) << error.toStdString();

    std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->languageDriver(), 0);
    EXPECT_EQ(table->fields().at(2).name, QStringLiteral("Z_ZNAM"));
    ExpectRows(*table, rows, QList<bool>(rows.size(), false));
}

// Another program appends to the diary while ours has it open: our next append goes
// after its records, and every program then reads all of them.
TEST(AnotherWriter, AppendsWhileOursHasTheTableOpen)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(kDiaryFileName);
    ASSERT_TRUE(QFile::copy(QStringLiteral(ALMARIN_SOURCE_DIR "/data/") + kDiaryFileName, path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

    const QList<DayRow> ours = {{QDate(2026, 12, 24), true, QStringLiteral("náš první")},
                                {QDate(2026, 12, 25), false, QStringLiteral("náš druhý")}};
    const QList<DayRow> theirs = {{QDate(2026, 12, 26), true, QStringLiteral("cizí – smazaný")},
                                  {QDate(2026, 12, 27), false, QStringLiteral("cizí žluťoučký")}};
    const QList<bool> theirsDeleted = {true, false};
    const DayRow oursAfter = {QDate(2026, 12, 28), std::nullopt, QStringLiteral("náš po cizích")};

    QString error;
    std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    for (const DayRow& row : ours)
        ASSERT_GE(table->append(Values(row), &error), 0) << error.toStdString();
    ASSERT_TRUE(interop::AppendWithPythonDbf(path, theirs, theirsDeleted, &error)) << error.toStdString();

    ASSERT_EQ(table->append(Values(oursAfter), &error), 4) << error.toStdString();
    ASSERT_TRUE(table->reload(&error)) << error.toStdString();
    const QList<DayRow> all = {ours.at(0), ours.at(1), theirs.at(0), theirs.at(1), oursAfter};
    const QList<bool> deleted = {false, false, true, false, false};
    ExpectRows(*table, all, deleted);

    QList<DayRow> visible = all;
    visible.removeAt(2);
    const interop::TableReading python = interop::ReadWithPythonDbf(path);
    ASSERT_TRUE(python.error.isEmpty()) << python.error.toStdString();
    EXPECT_EQ(python.deleted, deleted);
    EXPECT_EQ(python.visible, visible);
    const interop::TableReading shapelib = interop::ReadWithShapelib(path);
    ASSERT_TRUE(shapelib.error.isEmpty()) << shapelib.error.toStdString();
    EXPECT_EQ(shapelib.deleted, deleted);
    EXPECT_EQ(shapelib.visible, visible);
}

} // namespace
