// The diary engine under faults: failed writes and flushes injected through the file
// layer, a full or read-only disk, two copies of the program on one diary.

#include "dbfbytes.h"
#include "diary/recordset.h"
#include "platform/filesync.h"
#include "tinyfilesystem.h"

#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

using namespace almarin;
using namespace almarin::testing;

namespace {

const QDate kJan1(2024, 1, 1);
const QDate kJan2(2024, 1, 2);

// Fails the chosen writes or flushes while it lives.
class InjectedFault
{
  public:
    InjectedFault(platform::FileOperation operation, int error, std::function<bool(qint64 pos)> when)
    {
        platform::setFileFaultHook([=](platform::FileOperation op, const QString&, qint64 pos) {
            return op == operation && when(pos) ? error : 0;
        });
    }
    ~InjectedFault() { platform::setFileFaultHook({}); }
    InjectedFault(const InjectedFault&) = delete;
    InjectedFault& operator=(const InjectedFault&) = delete;
};

quint32 headerCount(const QByteArray& file)
{
    const auto* u = reinterpret_cast<const uchar*>(file.constData());
    return quint32(u[4]) | quint32(u[5]) << 8 | quint32(u[6]) << 16 | quint32(u[7]) << 24;
}

class FaultTest : public ::testing::Test
{
  protected:
    QString path() const { return m_dir.filePath(QStringLiteral("Deník.dbf")); }

    std::unique_ptr<DbfTable> openTable(const QString& file = QString())
    {
        QString error;
        auto table = DbfTable::open(file.isEmpty() ? path() : file, TableLayout::diary(), &error);
        EXPECT_TRUE(table) << qPrintable(error);
        return table;
    }

    std::shared_ptr<RecordSet> openSet()
    {
        QString error;
        auto set = RecordSet::open(path(), TableLayout::diary(), &error);
        EXPECT_TRUE(set) << qPrintable(error);
        if (set)
            QObject::connect(set.get(), &RecordSet::storeFailed, [this](const QString& e) { failures << e; });
        return set;
    }

    void writeDiary(const QList<QByteArray>& records) { writeBytes(path(), diaryTable(records).bytes()); }

    QTemporaryDir m_dir{scratchTemplate()};
    ClockAt m_clock{QDate(2024, 3, 7)};
    QStringList failures;
};

} // namespace

// --- Failures told as they are --------------------------------------------------------

// The record went in, its count in the header did not: the row is returned and the error
// says that other programs do not see the record yet; the next write counts it.
TEST_F(FaultTest, HeaderThatCannotBeUpdatedAfterAnAppendIsReported)
{
    writeDiary({diaryRecord("20240101", 'F', "one")});
    auto table = openTable();
    QString error;
    int row = -1;
    {
        InjectedFault fault(platform::FileOperation::Write, EIO, [](qint64 pos) { return pos == 1; });
        row = table->append({kJan2, false, QStringLiteral("two")}, &error);
    }
    EXPECT_EQ(row, 1);
    EXPECT_TRUE(error.contains(QStringLiteral("záznam je uložen"))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QStringLiteral("hlavičku tabulky nelze opravit"))) << qPrintable(error);
    EXPECT_EQ(headerCount(readBytes(path())), 1u);
    EXPECT_EQ(openTable()->rowCount(), 2); // sound records after the counted ones belong

    error.clear();
    EXPECT_EQ(table->append({QDate(2024, 1, 3), false, QStringLiteral("three")}, &error), 2);
    EXPECT_TRUE(error.isEmpty()) << qPrintable(error);
    EXPECT_EQ(headerCount(readBytes(path())), 3u);
}

// A flush that fails after an edit or a deletion leaves the new bytes in the file; memory
// follows the file, so that a later edit cannot bring a deleted record back.
TEST_F(FaultTest, FailedFlushLeavesMemoryAsTheFileIs)
{
    writeDiary({diaryRecord("20240101", 'F', "one"), diaryRecord("20240102", 'F', "two")});
    auto table = openTable();
    QString error;
    {
        InjectedFault fault(platform::FileOperation::Flush, EIO, [](qint64) { return true; });
        EXPECT_FALSE(table->update(0, {kJan1, true, QStringLiteral("edited")}, &error));
        EXPECT_TRUE(error.contains(QStringLiteral("chyba čtení nebo zápisu na disku"))) << qPrintable(error);
        EXPECT_FALSE(table->markDeleted(1, &error));
    }
    auto fresh = openTable();
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(table->isDeleted(row), fresh->isDeleted(row)) << row;
        EXPECT_EQ(table->record(row), fresh->record(row)) << row;
    }
    EXPECT_TRUE(table->isDeleted(1));
    EXPECT_FALSE(table->update(1, {kJan2, false, QStringLiteral("back again?")}, &error));
    EXPECT_TRUE(openTable()->isDeleted(1));
    EXPECT_TRUE(table->rowsWithDate(0, kJan2).isEmpty());
}

// A deletion that cannot be written is shown: the record set emits storeFailed.
TEST_F(FaultTest, FailedDeletionIsReportedWithACzechCause)
{
    writeDiary({diaryRecord("20240101", 'F', "one")});
    auto set = openSet();
    const struct
    {
        int error;
        const char* text;
    } cases[] = {
        {EROFS, "disk je jen pro čtení"}, {EACCES, "chybí oprávnění"}, {ENOSPC, "na disku není místo"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        failures.clear();
        InjectedFault fault(platform::FileOperation::Write, c.error, [](qint64) { return true; });
        EXPECT_FALSE(set->deleteCurrent());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.at(0).contains(QStringLiteral("záznam nelze vymazat")))
            << qPrintable(failures.at(0));
        EXPECT_TRUE(failures.at(0).contains(QString::fromUtf8(c.text))) << qPrintable(failures.at(0));
        EXPECT_TRUE(set->hasCurrent());
    }
    EXPECT_EQ(openTable()->isDeleted(0), false);
}

// A diary on a read-only disk: a deletion and an edit are refused with the Czech cause
// (found when the file is opened for writing) and the deletion is reported.
TEST_F(FaultTest, ReadOnlyDiskRefusesChangesWithACzechCause)
{
    TinyFileSystem fs;
    ALMARIN_MOUNT_TINY_FS(fs, 64);
    const QString file = fs.filePath(QStringLiteral("Deník.dbf"));
    writeBytes(file, diaryTable({diaryRecord("20240101", 'F', "one")}).bytes());
    QString error;
    auto set = RecordSet::open(file, TableLayout::diary(), &error);
    ASSERT_TRUE(set) << qPrintable(error);
    QObject::connect(set.get(), &RecordSet::storeFailed, [this](const QString& e) { failures << e; });
    const QByteArray before = readBytes(file);
    ASSERT_TRUE(fs.makeReadOnly());

    EXPECT_FALSE(set->deleteCurrent());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).contains(QStringLiteral("disk je jen pro čtení")))
        << qPrintable(failures.at(0));
    ASSERT_TRUE(set->setValue(2, QStringLiteral("edited")));
    EXPECT_FALSE(set->update());
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures.at(1).contains(QStringLiteral("disk je jen pro čtení")))
        << qPrintable(failures.at(1));
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("edited")); // the typed text is kept
    EXPECT_EQ(readBytes(file), before);
}

// On a full disk an append leaves the file byte for byte as it was and says why in Czech,
// also when the last write went in only in part.
TEST_F(FaultTest, FullDiskRefusesAnAppendWithACzechCause)
{
    TinyFileSystem fs;
    ALMARIN_MOUNT_TINY_FS(fs, 64);
    const QString file = fs.filePath(QStringLiteral("Deník.dbf"));
    QList<QByteArray> records;
    for (int day = 1; day <= 28; ++day)
        records << diaryRecord(QByteArray("202402") + QByteArray::number(day).rightJustified(2, '0'), 'F',
                               "x");
    writeBytes(file, diaryTable(records).bytes());
    auto table = openTable(file);
    ASSERT_TRUE(fs.fillLeaving(0));
    // Records go in until the last page of the file is full.
    QString error;
    int row = 0;
    QByteArray before;
    for (int i = 0; i < 100 && row >= 0; ++i) {
        before = readBytes(file);
        row = table->append({QDate(2024, 3, 1), false, QStringLiteral("další den")}, &error);
    }
    ASSERT_LT(row, 0);
    EXPECT_TRUE(error.contains(QStringLiteral("na disku není místo"))) << qPrintable(error);
    EXPECT_FALSE(error.contains(QStringLiteral("Unknown"))) << qPrintable(error);
    EXPECT_EQ(readBytes(file), before);
}

// --- Two copies of the program on one diary -----------------------------------------

// Copy B deletes or edits a record that copy A still shows; A's edit is refused with the
// day named, A takes in B's state, and the file keeps B's change.
TEST_F(FaultTest, EditOfARecordThatAnotherCopyChangedIsRefused)
{
    struct Case
    {
        const char* what;
        std::function<bool(DbfTable&)> other;
        bool goneAfter;
        const char* said;
        const char* fileText;
    };
    const Case cases[] = {
        {"deleted", [](DbfTable& b) { return b.markDeleted(0, nullptr); }, true, "vymazal", nullptr},
        {"edited",
         [](DbfTable& b) {
             return b.update(0, {kJan1, false, QStringLiteral("B's text")}, nullptr);
         },
         false, "změnil", "B's text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        failures.clear();
        writeDiary({diaryRecord("20240101", 'F', "one"), diaryRecord("20240102", 'F', "two")});
        auto a = openSet();
        auto b = openTable();
        ASSERT_TRUE(a->setValue(2, QStringLiteral("A's text")));
        ASSERT_TRUE(c.other(*b));

        EXPECT_FALSE(a->moveNext());
        ASSERT_EQ(failures.size(), 1);
        EXPECT_TRUE(failures.at(0).contains(QStringLiteral("záznam pro den 1. 1. 2024")))
            << qPrintable(failures.at(0));
        EXPECT_TRUE(failures.at(0).contains(QString::fromUtf8(c.said))) << qPrintable(failures.at(0));
        EXPECT_FALSE(a->isDirty());
        EXPECT_EQ(a->hasCurrent(), !c.goneAfter);
        if (!c.goneAfter) {
            EXPECT_EQ(a->value(2).toString(), QString::fromUtf8(c.fileText));
        }

        auto fresh = openTable();
        EXPECT_EQ(fresh->isDeleted(0), c.goneAfter);
        if (c.fileText) {
            EXPECT_EQ(fresh->value(0, 2).toString(), QString::fromUtf8(c.fileText));
        }
        // A's text can be stored as a new record.
        ASSERT_TRUE(a->addNew());
        ASSERT_TRUE(a->setValue(0, kJan1));
        ASSERT_TRUE(a->setValue(2, QStringLiteral("A's text")));
        ASSERT_TRUE(a->update());
        EXPECT_EQ(openTable()->value(2, 2).toString(), QStringLiteral("A's text"));
    }
}

// A deletion of a record that another copy deleted already is done; one of a record that
// another copy edited is refused, and the edited record stays.
TEST_F(FaultTest, DeletionMeetsAnotherCopysChange)
{
    writeDiary({diaryRecord("20240101", 'F', "one"), diaryRecord("20240102", 'F', "two")});
    auto a = openSet();
    auto b = openTable();
    ASSERT_TRUE(b->markDeleted(0, nullptr));
    EXPECT_TRUE(a->deleteCurrent());
    EXPECT_TRUE(failures.isEmpty());

    ASSERT_TRUE(a->moveFirst());
    ASSERT_TRUE(b->update(1, {kJan2, true, QStringLiteral("B's text")}, nullptr));
    EXPECT_FALSE(a->deleteCurrent());
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures.at(0).contains(QStringLiteral("záznam pro den 2. 1. 2024")))
        << qPrintable(failures.at(0));
    EXPECT_EQ(a->value(2).toString(), QStringLiteral("B's text"));
    EXPECT_FALSE(openTable()->isDeleted(1));
}

// --- Waiting and big files --------------------------------------------------------------

#ifndef Q_OS_WIN
// Another program holds the diary's lock (a copy stopped in a debugger): opening and
// writing wait a bounded time, painting meanwhile, and then say who is in the way.
TEST_F(FaultTest, LockHeldByAnotherProgramEndsTheWaitWithAMessage)
{
    writeDiary({diaryRecord("20240101", 'F', "one")});
    auto table = openTable();
    const QByteArray before = readBytes(path());
    QProcess holder;
    holder.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import fcntl,sys,time\nf=open(sys.argv[1],'r+b')\nfcntl.lockf(f,fcntl.LOCK_EX)\n"
                        "print('held',flush=True)\ntime.sleep(30)"),
         path()});
    if (!holder.waitForReadyRead(10000))
        GTEST_SKIP() << "python3 could not hold the lock";
    const int previousLimit = platform::lockWaitLimitMs();
    platform::setLockWaitLimitMs(300);
    int paints = 0;
    platform::setLockWaitHook([&paints] { ++paints; });

    QString error;
    EXPECT_FALSE(DbfTable::open(path(), TableLayout::diary(), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("soubor drží jiný program"))) << qPrintable(error);
    error.clear();
    EXPECT_EQ(table->append({kJan2, false, QStringLiteral("two")}, &error), -1);
    EXPECT_TRUE(error.contains(QStringLiteral("soubor drží jiný program"))) << qPrintable(error);
    EXPECT_FALSE(table->update(0, {kJan1, true, QStringLiteral("edited")}, &error));
    EXPECT_FALSE(table->reload(&error));
    EXPECT_GT(paints, 4);

    platform::setLockWaitHook({});
    platform::setLockWaitLimitMs(previousLimit);
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(readBytes(path()), before);
    EXPECT_EQ(table->append({kJan2, false, QStringLiteral("two")}, &error), 1) << qPrintable(error);
}
#endif

// A file of gigabytes is not read whole before its header and its size are checked.
TEST_F(FaultTest, HugeFileIsRefusedBeforeItIsRead)
{
    const qint64 huge = qint64(3) * 1024 * 1024 * 1024;
    const struct
    {
        const char* what;
        QByteArray header;
        const char* said;
    } cases[] = {
        {"a sound header", diaryTable({diaryRecord("20240101", 'F', "one")}).bytes(),
         "soubor je příliš velký"},
        {"no table at all", QByteArray("PK\x03\x04 an archive, no table").leftJustified(40, ' '),
         "není to tabulka dBASE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(file.write(c.header), c.header.size());
            if (!file.resize(huge)) // sparse: no room is taken
                GTEST_SKIP() << "no sparse file of 3 GiB here";
        }
        QString error;
        EXPECT_FALSE(DbfTable::open(path(), TableLayout::diary(), &error));
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.said))) << qPrintable(error);
    }
    QFile::remove(path());
}
