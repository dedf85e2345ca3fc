/*
 * Guards the data files shipped in the source tree. The generator program, run into a temporary
 * folder, must reproduce them byte for byte, must stamp the date it is given into each header, and
 * must refuse to overwrite a file that is already there. The shipped files are also opened with
 * DbfTable to check their layouts. The diary must be empty with three fields, and the name-day
 * table must have 366 rows that agree with NameDayFor in calendar order.
 */
#include "core/datafolder.h"
#include "diary/dbftable.h"
#include "namedays/namedays.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace almarin;

namespace {

const QString kShipped = QStringLiteral(ALMARIN_SOURCE_DIR "/data");

// A missing or unreadable file gives an empty array; the callers catch that through the array's
// emptiness or size.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Runs the generator into a fresh folder; the folder's path, or an empty text.
QString RunGenerator(const QTemporaryDir& folder, const QStringList& extra = {})
{
    // Failure is recorded with ADD_FAILURE rather than an assertion, so the function can still
    // return a value. A timeout, a crash or a non-zero exit all give the empty text.
    QProcess tool;
    tool.start(QStringLiteral(MAKE_TABLES_PROGRAM), QStringList{folder.path()} + extra);
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        ADD_FAILURE() << "make_tables failed: " << tool.readAllStandardError().toStdString();
        return QString();
    }
    return folder.path();
}

TEST(ShippedTables, AreWhatTheGeneratorWrites)
{
    QTemporaryDir folder;
    ASSERT_FALSE(RunGenerator(folder).isEmpty());
    for (const QString& name : {kDiaryFileName, kNameDayFileName}) {
        const QByteArray shipped = ReadAll(QDir(kShipped).filePath(name));
        const QByteArray made = ReadAll(folder.filePath(name));
        ASSERT_FALSE(shipped.isEmpty()) << name.toStdString();
        // EXPECT rather than ASSERT, so the second file is still compared when the first one
        // differs.
        EXPECT_TRUE(shipped == made) << name.toStdString() << " differs from the generator's output";
    }
}

TEST(ShippedTables, GeneratorStampsTheDateItIsGiven)
{
    QTemporaryDir folder;
    ASSERT_FALSE(RunGenerator(folder, {QStringLiteral("--date"), QStringLiteral("2030-11-09")}).isEmpty());
    for (const QString& name : {kDiaryFileName, kNameDayFileName}) {
        const QByteArray made = ReadAll(folder.filePath(name));
        // Bytes 1 to 3 of the header are read below, so at least four bytes must exist.
        ASSERT_GE(made.size(), 4);
        // Last update: year since 1900, month, day.
        EXPECT_EQ(quint8(made.at(1)), 130) << name.toStdString();
        EXPECT_EQ(quint8(made.at(2)), 11) << name.toStdString();
        EXPECT_EQ(quint8(made.at(3)), 9) << name.toStdString();
    }
}

TEST(ShippedTables, GeneratorLeavesExistingFilesAlone)
{
    QTemporaryDir folder;
    QFile existing(folder.filePath(kNameDayFileName));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // A four-byte marker. Reading it back unchanged shows the generator neither truncated nor
    // rewrote the file, and the non-zero exit shows that it refused.
    existing.write("keep");
    existing.close();
    QProcess tool;
    tool.start(QStringLiteral(MAKE_TABLES_PROGRAM), {folder.path()});
    ASSERT_TRUE(tool.waitForFinished(60000));
    EXPECT_NE(tool.exitCode(), 0);
    EXPECT_EQ(ReadAll(folder.filePath(kNameDayFileName)), QByteArray("keep"));
}

TEST(ShippedTables, EmptyDiary)
{
    QString error;
    // Opens the shipped diary itself, not a generated copy; the first test ties the two together.
    const std::unique_ptr<DbfTable> diary =
        DbfTable::open(QDir(kShipped).filePath(kDiaryFileName), TableLayout::diary(), &error);
    ASSERT_TRUE(diary) << error.toStdString();
    EXPECT_EQ(diary->rowCount(), 0);
    // Both tables checked in this file must carry kLanguageDriverCp1250 as their language driver.
    EXPECT_EQ(diary->languageDriver(), kLanguageDriverCp1250);
    ASSERT_EQ(diary->fields().size(), 3);
    const struct
    {
        const char* name;
        FieldType type;
        int length;
    } expected[] = {{"DATUM", FieldType::Date, 8},
                    {"UPOZORNIT", FieldType::Logical, 1},
                    {"ZÁZNAM", FieldType::Character, 50}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(diary->fields().at(i).name, QString::fromUtf8(expected[i].name));
        EXPECT_EQ(diary->fields().at(i).type, expected[i].type);
        EXPECT_EQ(diary->fields().at(i).length, expected[i].length);
    }
}

// One row per day of a leap year, in calendar order, with the day's names.
TEST(ShippedTables, NameDayTable)
{
    QString error;
    const std::unique_ptr<DbfTable> table =
        DbfTable::open(QDir(kShipped).filePath(kNameDayFileName), TableLayout::nameDays(), &error);
    ASSERT_TRUE(table) << error.toStdString();
    EXPECT_EQ(table->languageDriver(), kLanguageDriverCp1250);
    ASSERT_EQ(table->fields().size(), 2);
    EXPECT_EQ(table->fields().at(0).name, QStringLiteral("DATUM"));
    EXPECT_EQ(table->fields().at(0).type, FieldType::Character);
    EXPECT_EQ(table->fields().at(0).length, 6);
    EXPECT_EQ(table->fields().at(1).name, QStringLiteral("SVÁTEK"));
    EXPECT_EQ(table->fields().at(1).type, FieldType::Character);
    // Wide enough for "Adam a Eva (Štědrý Den)", the longest text.
    EXPECT_EQ(table->fields().at(1).length, 23);

    // ASSERT, because the loop below reads rows 0 to 365 directly.
    ASSERT_EQ(table->rowCount(), 366);
    QDate day(2004, 1, 1);
    // The day advances together with the row, so row n must hold day n+1 of 2004, written without
    // leading zeros, for example "1.1.".
    for (int row = 0; row < 366; ++row, day = day.addDays(1)) {
        EXPECT_FALSE(table->isDeleted(row));
        EXPECT_EQ(table->value(row, 0).toString(), QStringLiteral("%1.%2.").arg(day.day()).arg(day.month()));
        EXPECT_EQ(table->value(row, 1).toString(), NameDayFor(day.month(), day.day())) << row;
    }
    // Row 358 is 24 December: 2004 has 31+29+31+30+31+30+31+31+30+31+30+23 = 358 days before it.
    EXPECT_EQ(table->value(358, 0).toString(), QStringLiteral("24.12."));
    EXPECT_EQ(table->value(358, 1).toString(), QStringLiteral("Adam a Eva (Štědrý Den)"));
    // Row 59 is 29 February (the 31 days of January and 28 days of February come before it), and
    // its name text is empty.
    EXPECT_EQ(table->value(59, 0).toString(), QStringLiteral("29.2."));
    EXPECT_EQ(table->value(59, 1).toString(), QString());
}

} // namespace
