// The tables that ship with the program read right in other dBASE readers.

#include "readers.h"

#include "core/datafolder.h"
#include "namedays/namedays.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <shapefil.h>

using namespace almarin;
using interop::FieldDescription;

namespace {

// Reads the copies in the source tree's data folder, the ones that ship, rather than anything a
// test wrote.
const QDir kShipped(QStringLiteral(ALMARIN_SOURCE_DIR "/data"));

TEST(ShippedTablesInOtherReaders, EmptyDiary)
{
    const interop::TableReading reading = interop::ReadWithShapelib(kShipped.filePath(kDiaryFileName));
    ASSERT_TRUE(reading.error.isEmpty()) << reading.error.toStdString();
    // Both readers must report these three fields; names compare ignoring case.
    const QList<FieldDescription> expected = {{QStringLiteral("DATUM"), 'D', 8},
                                              {QStringLiteral("UPOZORNIT"), 'L', 1},
                                              {QStringLiteral("ZÁZNAM"), 'C', 50}};
    EXPECT_EQ(reading.fields, expected);
    EXPECT_EQ(reading.recordCount, 0);
    // The two readers name the code page in their own ways: shapelib as LDID/ with a number,
    // python3-dbf as cp1250.
    EXPECT_EQ(reading.codePage, QStringLiteral("LDID/200"));

    const interop::TableReading python = interop::ReadWithPythonDbf(kShipped.filePath(kDiaryFileName));
    ASSERT_TRUE(python.error.isEmpty()) << python.error.toStdString();
    EXPECT_EQ(python.fields, expected);
    EXPECT_EQ(python.recordCount, 0);
    EXPECT_EQ(python.codePage, QStringLiteral("cp1250"));
}

TEST(ShippedTablesInOtherReaders, NameDaysInShapelib)
{
    // Opened directly with shapelib, because ReadWithShapelib expects the three diary fields and
    // this table has two.
    DBFHandle handle = DBFOpen(QFile::encodeName(kShipped.filePath(kNameDayFileName)).constData(), "rb");
    ASSERT_NE(handle, nullptr);
    EXPECT_STREQ(DBFGetCodePage(handle), "LDID/200");
    ASSERT_EQ(DBFGetFieldCount(handle), 2);
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    int width = 0;
    int decimals = 0;
    EXPECT_EQ(DBFGetFieldInfo(handle, 0, name, &width, &decimals), FTString);
    // Names go through iconv, which matters for the Á in SVÁTEK.
    EXPECT_EQ(interop::FromCp1250(name), QStringLiteral("DATUM"));
    EXPECT_EQ(width, 6);
    EXPECT_EQ(DBFGetFieldInfo(handle, 1, name, &width, &decimals), FTString);
    EXPECT_EQ(interop::FromCp1250(name), QStringLiteral("SVÁTEK"));
    EXPECT_EQ(width, 23);

    ASSERT_EQ(DBFGetRecordCount(handle), 366);
    QDate day(2004, 1, 1); // a leap year
    // With 366 rows stepping one day at a time from 1 January 2004, every day of the year has a
    // row, 29 February included.
    for (int row = 0; row < 366; ++row, day = day.addDays(1)) {
        EXPECT_FALSE(DBFIsRecordDeleted(handle, row));
        // DATUM holds the day and month without leading zeros. Row 0 is 1.1. and row 365 is
        // 31.12., which at six characters fills the field's width.
        EXPECT_EQ(QString::fromLatin1(DBFReadStringAttribute(handle, row, 0)),
                  QStringLiteral("%1.%2.").arg(day.day()).arg(day.month()));
        EXPECT_EQ(interop::FromCp1250(DBFReadStringAttribute(handle, row, 1)),
                  NameDayFor(day.month(), day.day()))
            << row;
    }
    DBFClose(handle);
}

} // namespace
