// A diary written by our engine (appends, edits, deletes, Czech text, marks set and not,
// a record without a date) reads back the same in shapelib, python3-dbf and LibreOffice.

#include "readers.h"

#include "core/datafolder.h"
#include "diary/dbftable.h"
#include "platform/clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;
using interop::DayRow;
using interop::FieldDescription;
using interop::TableReading;

namespace {

// The header's last-update date is "today" from the program's clock.
const QDate kStamp(2031, 7, 15);

// Builds the record's values in field order: date, mark, text. A row whose mark is std::nullopt
// gives a null QVariant in place of a boolean.
QVector<QVariant> Values(const DayRow& row)
{
    return {row.date, row.alert ? QVariant(*row.alert) : QVariant(), row.text};
}

// The table as written, record by record, with the deletion flags.
struct WrittenTable
{
    QString path;
    QList<DayRow> rows;
    QList<bool> deleted;

    // The rows in file order without the deleted ones: what readers that hide deletions should
    // list.
    QList<DayRow> visible() const
    {
        QList<DayRow> result;
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (!deleted.at(i))
                result << rows.at(i);
        return result;
    }
};

// Writes one diary once for the whole suite; each test reads that same file with a different
// reader. The static members hold the folder, the replaced clock and the record of what was
// written.
class OurTableInOtherReaders : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        folder = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(folder->isValid());
        // The fake clock stays in place while the diary is written, so the header's last-update
        // date is kStamp. The clock it replaces is kept for TearDownTestSuite.
        previousClock = platform::setClock(std::make_unique<platform::FakeClock>(kStamp.startOfDay()));
        written.path = folder->filePath(kDiaryFileName);
        QString error;
        ASSERT_TRUE(WriteDiary(&error)) << error.toStdString();
    }

    static void TearDownTestSuite()
    {
        // Restores the previous clock, then removes the folder and the diary in it.
        platform::setClock(std::move(previousClock));
        folder.reset();
    }

    // Starts from the empty diary that ships with the program, as a user does.
    static bool WriteDiary(QString* error)
    {
        const QString shipped = QStringLiteral(ALMARIN_SOURCE_DIR "/data/") + kDiaryFileName;
        if (!QFile::copy(shipped, written.path)) {
            *error = QStringLiteral("cannot copy ") + shipped;
            return false;
        }
        // The copy may keep the shipped file's permissions; the owner must be able to write to it
        // for the appends.
        QFile::setPermissions(written.path, QFile::ReadOwner | QFile::WriteOwner);
        std::unique_ptr<DbfTable> table = DbfTable::open(written.path, TableLayout::diary(), error);
        if (!table)
            return false;

        QList<DayRow>& rows = written.rows;
        QList<bool>& deleted = written.deleted;
        // A row is recorded only if the engine put it at index rows.size(), the end of the table.
        // That keeps written.rows in step with the file's record numbers.
        auto append = [&](const DayRow& row) {
            const int index = table->append(Values(row), error);
            if (index != rows.size()) {
                *error = QStringLiteral("append gave row %1 (%2)").arg(index).arg(*error);
                return false;
            }
            rows << row;
            deleted << false;
            return true;
        };
        // update and remove change the expectation only after the table accepted the change.
        auto update = [&](int index, const DayRow& row) {
            if (!table->update(index, Values(row), error))
                return false;
            rows[index] = row;
            return true;
        };
        auto remove = [&](int index) {
            if (!table->markDeleted(index, error))
                return false;
            deleted[index] = true;
            return true;
        };

        // Cut to exactly 50 characters, the width of the text field, so this text fills the field.
        const QString fifty =
            QStringLiteral("Žluťoučký kůň úpěl ďábelské ódy, ĚŠČŘŽÝÁÍÉÚŮ ďťň ěščřžýáíéúů").left(50);
        const QList<DayRow> first = {
            {QDate(2004, 1, 5), true, QStringLiteral("Příliš žluťoučký kůň")},
            {QDate(2004, 1, 6), false, QStringLiteral("Cena 5 € – „uvozovky“ a ‚jednoduché‘")},
            {QDate(), false, QStringLiteral("bez data")},
            {QDate(2004, 2, 29), true, fifty},
            {QDate(2004, 12, 31), false, QString()},
            {QDate(2005, 3, 1), std::nullopt, QStringLiteral("bez upozornění")},
        };
        for (const DayRow& row : first)
            if (!append(row))
                return false;
        // 120 records three days apart from 1 January 2006, every third one marked; with the six
        // above there are 126 records.
        for (int i = 0; i < 120; ++i) {
            const DayRow row{QDate(2006, 1, 1).addDays(i * 3), i % 3 == 0,
                             QStringLiteral("Záznam č. %1 – ďábelské ódy").arg(i)};
            if (!append(row))
                return false;
        }
        // 125, the index of the last of the 126 records.
        const int last = int(rows.size()) - 1;
        // Edits: a shorter text over a longer one, a new date and mark, an emptied text.
        if (!update(1, {QDate(2004, 1, 6), false, QStringLiteral("krátký")}) ||
            !update(4, {QDate(2004, 12, 24), true, QStringLiteral("Štědrý den")}) ||
            !update(50, {rows.at(50).date, rows.at(50).alert, QString()}) ||
            !update(last, {QDate(2031, 7, 15), true, QStringLiteral("poslední změněn")}))
            return false;
        // Deletes: the first record, one in the middle, the last one; then more appends.
        if (!remove(0) || !remove(60) || !remove(last))
            return false;
        if (!append({QDate(2031, 7, 16), false, QStringLiteral("po smazání")}) ||
            !append({QDate(2031, 7, 17), true, QStringLiteral("Ó, ty úžasná ťapko!")}))
            return false;
        // After the two appends there are 128 records; this deletes record 126, "po smazání".
        if (!remove(int(rows.size()) - 2))
            return false;
        return true;
    }

    // The fields a reader should report: name, type letter and width.
    static QList<FieldDescription> DiaryFields()
    {
        return {{QStringLiteral("DATUM"), 'D', 8},
                {QStringLiteral("UPOZORNIT"), 'L', 1},
                {QStringLiteral("ZÁZNAM"), 'C', 50}};
    }

    // Static inline, so every test of the suite reads the file that SetUpTestSuite wrote once.
    static inline std::unique_ptr<QTemporaryDir> folder;
    static inline std::unique_ptr<platform::Clock> previousClock;
    static inline WrittenTable written;
};

TEST_F(OurTableInOtherReaders, OurEngineReadsItBack)
{
    QString error;
    const std::unique_ptr<DbfTable> table = DbfTable::open(written.path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    ASSERT_EQ(table->rowCount(), written.rows.size());
    for (int i = 0; i < table->rowCount(); ++i) {
        // Deleted records are compared too: their field values must still read back.
        EXPECT_EQ(table->isDeleted(i), written.deleted.at(i)) << "row " << i;
        const DayRow& row = written.rows.at(i);
        EXPECT_EQ(table->value(i, 0).toDate(), row.date) << "row " << i;
        EXPECT_EQ(table->value(i, 1), Values(row).at(1)) << "row " << i;
        EXPECT_EQ(table->value(i, 2).toString(), row.text) << "row " << i;
    }
}

TEST_F(OurTableInOtherReaders, Shapelib)
{
    const TableReading reading = interop::ReadWithShapelib(written.path);
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    EXPECT_EQ(reading.fields, DiaryFields());
    EXPECT_EQ(reading.codePage, QStringLiteral("LDID/200")); // 0xC8: Windows-1250
    EXPECT_EQ(reading.recordCount, written.rows.size());
    EXPECT_EQ(reading.deleted, written.deleted);
    EXPECT_EQ(reading.visible, written.visible());
    EXPECT_EQ(reading.lastUpdate, kStamp);

    // The header's lengths agree with the file: header, records, the end-of-file marker.
    EXPECT_EQ(reading.headerLength, 32 + 3 * 32 + 1);
    // The deletion flag plus the widths 8, 1 and 50: 60 bytes per record.
    EXPECT_EQ(reading.recordLength, 1 + 8 + 1 + 50);
    // Header, then every record including deleted ones, then the one-byte end-of-file marker.
    EXPECT_EQ(QFileInfo(written.path).size(),
              reading.headerLength + qint64(reading.recordCount) * reading.recordLength + 1);
}

TEST_F(OurTableInOtherReaders, PythonDbf)
{
    const TableReading reading = interop::ReadWithPythonDbf(written.path);
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    EXPECT_EQ(reading.codePage, QStringLiteral("cp1250"));
    EXPECT_EQ(reading.fields, DiaryFields());
    EXPECT_EQ(reading.recordCount, written.rows.size());
    EXPECT_EQ(reading.deleted, written.deleted);
    EXPECT_EQ(reading.visible, written.visible());
    EXPECT_EQ(reading.lastUpdate, kStamp);
}

TEST_F(OurTableInOtherReaders, LibreOffice)
{
    const TableReading reading = interop::ReadWithLibreOffice(written.path, folder->path());
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    // Its heading gives a width for text fields only.
    const QList<FieldDescription> expected = {{QStringLiteral("DATUM"), 'D', 0},
                                              {QStringLiteral("UPOZORNIT"), 'L', 0},
                                              {QStringLiteral("ZÁZNAM"), 'C', 50}};
    EXPECT_EQ(reading.fields, expected);
    // Only the visible records are compared; this reading gives no deletion flags or counts to
    // check.
    EXPECT_EQ(reading.visible, written.visible());
}

} // namespace
