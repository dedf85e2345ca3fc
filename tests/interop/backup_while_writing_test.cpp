// Daily copies of the diary taken while another process appends to it: every copy is a
// whole table, as our engine and python3-dbf read it, holding a run of the appended
// records from the first on and exactly as many as its header counts.

#include "core/backup.h"
#include "core/datafolder.h"
#include "diary/codepages.h"
#include "diary/dbftable.h"
#include "readers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>

using namespace almarin;

namespace {

constexpr int kAppends = 3000;
constexpr int kMostCopies = 25; // fewer than are kept, so that all stay to be read
constexpr int kMostRounds = 20;

quint32 headerCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(8);
    if (head.size() < 8)
        return 0;
    return quint8(head[4]) | quint8(head[5]) << 8 | quint8(head[6]) << 16 | quint32(quint8(head[7])) << 24;
}

QString appendedText(int i)
{
    return QStringLiteral("w %1").arg(i);
}

// The copy's records as our engine reads them: the first `count` appended ones.
void expectEngineReadsARun(const QString& path, int* count)
{
    QString error;
    auto table = DbfTable::open(path, TableLayout::diary(), &error);
    ASSERT_TRUE(table) << qPrintable(error);
    *count = table->rowCount();
    EXPECT_EQ(headerCount(path), quint32(*count));
    for (int row = 0; row < *count; ++row)
        ASSERT_EQ(table->value(row, 2).toString(), appendedText(row)) << "row " << row;
}

void expectPythonDbfReadsARun(const QString& path, int count)
{
    const interop::TableReading reading = interop::ReadWithPythonDbf(path);
    ASSERT_TRUE(reading.error.isEmpty()) << qPrintable(reading.error);
    EXPECT_EQ(reading.recordCount, count);
    ASSERT_EQ(reading.visible.size(), count);
    for (int row = 0; row < count; ++row) {
        ASSERT_EQ(reading.visible.at(row).text, appendedText(row)) << "row " << row;
        ASSERT_EQ(reading.visible.at(row).date, QDate(2024, 1, 1).addDays(row)) << "row " << row;
    }
}

// One writer appending to a fresh diary while copies are taken as fast as they come;
// every copy is checked. Returns how many copies were taken while the writer was between
// its first and its last append.
int copyWhileAppending(const QString& folder, QDate* day)
{
    const QString diary = DataFilePath(folder, kDiaryFileName);
    QFile::remove(diary);
    QDir(folder + QStringLiteral("/Zálohy")).removeRecursively();
    QString error;
    if (!DbfTable::create(diary,
                          {{QStringLiteral("DATUM"), FieldType::Date, 8},
                           {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                           {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                          kLanguageDriverCp1250, &error)) {
        ADD_FAILURE() << qPrintable(error);
        return 0;
    }

    QProcess writer;
    writer.setStandardOutputFile(QProcess::nullDevice());
    writer.start(QStringLiteral(ALMARIN_TEST_WRITER),
                 {QStringLiteral("append"), diary, QStringLiteral("w"), QString::number(kAppends)});
    if (!writer.waitForStarted(10000)) {
        ADD_FAILURE() << qPrintable(writer.errorString());
        return 0;
    }

    QStringList copies;
    // Without an event loop the process's end is only noticed while waiting for it; the
    // short waits also space the copies out.
    while (copies.size() < kMostCopies && !writer.waitForFinished(3)) {
        const BackupResult result = BackUpDiary(folder, *day);
        EXPECT_NE(result.outcome, BackupResult::Outcome::Failed) << qPrintable(result.error);
        if (result.outcome == BackupResult::Outcome::Written)
            copies << result.path;
        *day = day->addDays(1);
    }
    EXPECT_TRUE(writer.state() == QProcess::NotRunning || writer.waitForFinished(60000));
    EXPECT_EQ(writer.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(writer.exitCode(), 0);

    int takenMidway = 0;
    for (const QString& copy : std::as_const(copies)) {
        SCOPED_TRACE(copy.toStdString());
        int count = 0;
        expectEngineReadsARun(copy, &count);
        expectPythonDbfReadsARun(copy, count);
        if (count > 0 && count < kAppends)
            ++takenMidway;
    }
    std::cout << copies.size() << " copies, " << takenMidway << " of them while the writer appended\n";
    return takenMidway;
}

TEST(BackupWhileWriting, EveryCopyIsAWholeTableInOurEngineAndInPythonDbf)
{
    int argc = 1;
    char name[] = "backup_interop_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    // In memory where the system has it: the writer flushes every append to the disk.
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    QTemporaryDir dir((shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath()) +
                      QStringLiteral("/almarin-backup-XXXXXX"));
    ASSERT_TRUE(dir.isValid());

    // How many copies land inside one writer's run depends on the machine's speed and
    // load; rounds with fresh diaries go on until enough of them did.
    QDate day(2026, 1, 1);
    int takenMidway = 0;
    for (int round = 0; round < kMostRounds && takenMidway < 2 && !testing::Test::HasFailure(); ++round)
        takenMidway += copyWhileAppending(dir.path(), &day);
    EXPECT_GE(takenMidway, 2) << "the copies should have been taken while the writer appended";
}

} // namespace
