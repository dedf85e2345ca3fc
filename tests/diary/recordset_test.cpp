/*
 * Exercises RecordSet, a cursor over a diary DBF table with a date field, a flag field and a text
 * field. It covers moving, looking up dates, editing, adding, deleting, requerying and sorted
 * views. Each test writes fixture records into a scratch file and opens a set on it, counting the
 * set's repositioned and storeFailed signals. It then checks both the cursor's state and what a
 * separately opened DbfTable reads from disk. Edits and new records sit in a buffer until the
 * cursor moves, updates, closes or is destroyed, so tests compare stored texts or raw file bytes
 * before and after such a step.
 */
#include "dbfbytes.h"
#include "diary/recordset.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <random>

using namespace almarin;
using namespace almarin::testing;

namespace {

// The dates of the three records from threeDays(), in stored order.
const QDate kJan1(2024, 1, 1);
const QDate kJan2(2024, 1, 2);
const QDate kJan3(2024, 1, 3);

// Every test gets its own directory and its own signal counters. The counters only grow over a
// test, so each check compares them with a value read just before the step.
class RecordSetTest : public ::testing::Test
{
  protected:
    // The file name has non-ASCII letters, so opening and error messages are exercised with such a
    // path. The store-failure test expects this name inside the error text.
    QString path() const { return m_dir.filePath(QStringLiteral("Deník.dbf")); }

    // Opens a diary holding the given records and counts its notifications.
    std::shared_ptr<RecordSet> open(const QList<QByteArray>& records,
                                    const QByteArray& textName = kZaznam1250)
    {
        // Overwrites any earlier file, so a test that calls open in a loop starts every round from
        // the same records.
        writeBytes(path(), diaryTable(records, textName).bytes());
        QString error;
        auto set = RecordSet::open(path(), TableLayout::diary(), &error);
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. Callers ASSERT on the returned pointer instead.
        EXPECT_TRUE(set) << qPrintable(error);
        if (set)
            watch(*set);
        return set;
    }

    void watch(RecordSet& set)
    {
        // Tests read these counters directly: a step that should report a move expects repositions
        // to rise by exactly one.
        QObject::connect(&set, &RecordSet::repositioned, [this] { ++repositions; });
        QObject::connect(&set, &RecordSet::storeFailed, [this](const QString& error) { failures << error; });
    }

    // The records as a fresh reader of the file sees them: the texts of the live ones.
    QStringList storedTexts() const
    {
        QString error;
        // A second, independent reader, so the result shows only what reached the file and nothing
        // still held in a set's buffer.
        auto table = DbfTable::open(path(), TableLayout::diary(), &error);
        EXPECT_TRUE(table) << qPrintable(error);
        QStringList texts;
        // Column 2 is the text. Deleted rows are skipped because deletion only flags a row and
        // leaves it in the file.
        for (int row = 0; table && row < table->rowCount(); ++row) {
            if (!table->isDeleted(row))
                texts << table->value(row, 2).toString();
        }
        return texts;
    }

    // QTemporaryDir removes the directory and its contents when the fixture is destroyed.
    QTemporaryDir m_dir{scratchTemplate()};
    ClockAt m_clock{QDate(2024, 3, 7)};
    int repositions = 0;
    QStringList failures;
};

// One record per day, with the flags T, F and blank.
QList<QByteArray> threeDays()
{
    return {diaryRecord("20240101", 'T', "one"), diaryRecord("20240102", 'F', "two"),
            diaryRecord("20240103", ' ', "three")};
}

// --- Moving -------------------------------------------------------------------------

TEST_F(RecordSetTest, MovesThroughTheRecordsAndReportsEveryMove)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    enum Op { First, Next, Previous, Last, To1, To3 };
    // Position -1 means no current record, with the cursor then before the first record (bof) or
    // past the last (eof). Traced: Next from "three" returns true and lands on eof, and a second
    // Next returns false and stays there. moveTo(3) on three records is out of range, so it fails
    // and leaves "two" current.
    struct Step
    {
        Op op;
        bool result;
        int position;
        bool bof;
        bool eof;
        const char* text;
    } const steps[] = {
        {First, true, 0, false, false, "one"},       {Next, true, 1, false, false, "two"},
        {Next, true, 2, false, false, "three"},      {Next, true, -1, false, true, nullptr},
        {Next, false, -1, false, true, nullptr},     {Previous, true, 2, false, false, "three"},
        {First, true, 0, false, false, "one"},       {Previous, true, -1, true, false, nullptr},
        {Previous, false, -1, true, false, nullptr}, {Next, true, 0, false, false, "one"},
        {Last, true, 2, false, false, "three"},      {To1, true, 1, false, false, "two"},
        {To3, false, 1, false, false, "two"},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(step++);
        const int before = repositions;
        bool result = false;
        switch (s.op) {
        case First:
            result = set->moveFirst();
            break;
        case Next:
            result = set->moveNext();
            break;
        case Previous:
            result = set->movePrevious();
            break;
        case Last:
            result = set->moveLast();
            break;
        case To1:
            result = set->moveTo(1);
            break;
        case To3:
            result = set->moveTo(3);
            break;
        }
        EXPECT_EQ(result, s.result);
        // Only a successful move emits repositioned, so a failed move leaves listeners alone.
        EXPECT_EQ(repositions, before + (s.result ? 1 : 0));
        EXPECT_EQ(set->position(), s.position);
        EXPECT_EQ(set->isBof(), s.bof);
        EXPECT_EQ(set->isEof(), s.eof);
        EXPECT_EQ(set->hasCurrent(), s.text != nullptr);
        if (s.text) {
            EXPECT_EQ(set->value(2).toString(), QString::fromUtf8(s.text));
        } else {
            // Without a current record, value gives an invalid QVariant rather than stale data.
            EXPECT_FALSE(set->value(2).isValid());
        }
    }
    EXPECT_EQ(set->recordCount(), 3);
}

TEST_F(RecordSetTest, FieldsByPositionAndByName)
{
    // The file names its text field "Z_ZNAM" instead of the default. Lookups by ZÁZNAM in either
    // letter case, and by Z_ZNAM itself, all still resolve to index 2.
    auto set = open(threeDays(), "Z_ZNAM");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->fieldCount(), 3);
    EXPECT_EQ(set->fieldIndex(QStringLiteral("ZÁZNAM")), 2);
    EXPECT_EQ(set->fieldIndex(QStringLiteral("záznam")), 2);
    EXPECT_EQ(set->fieldIndex(QStringLiteral("Z_ZNAM")), 2);
    EXPECT_EQ(set->fieldIndex(QStringLiteral("upozornit")), 1);
    EXPECT_EQ(set->fieldIndex(QStringLiteral("NIC")), -1);
    // 50 is the text width the fixture writes; the overflow test relies on the same limit.
    EXPECT_EQ(set->field(2).length, 50);
    EXPECT_EQ(set->field(0).type, FieldType::Date);
    EXPECT_EQ(set->value(QStringLiteral("ZÁZNAM")).toString(), QStringLiteral("one"));
    EXPECT_EQ(set->value(QStringLiteral("DATUM")).toDate(), kJan1);
    EXPECT_EQ(set->value(QStringLiteral("UPOZORNIT")), QVariant(true));
    // An unknown name gives -1 and an invalid value, not an error.
    EXPECT_FALSE(set->value(QStringLiteral("NIC")).isValid());
}

// --- Finding a date -----------------------------------------------------------------

TEST_F(RecordSetTest, FindFirstMakesTheDatesFirstRecordCurrentOrEndsPastTheEnd)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    // The cases come in no particular order, so each lookup starts from wherever the previous one
    // left the cursor. A miss ends at eof with position -1.
    struct Case
    {
        QDate date;
        bool found;
        int position;
    } const cases[] = {
        {kJan3, true, 2},                 // the last record
        {kJan1, true, 0},                 // the first
        {QDate(2024, 1, 4), false, -1},   // after all records
        {QDate(2023, 12, 31), false, -1}, // before all
        {kJan2, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.date.toString()));
        const int before = repositions;
        EXPECT_EQ(set->findFirst(c.date), c.found);
        // A failed lookup still emits repositioned, because the cursor did move, to eof.
        EXPECT_EQ(repositions, before + 1) << "the caption is rewritten after every lookup";
        EXPECT_EQ(set->position(), c.position);
        EXPECT_EQ(set->hasCurrent(), c.found);
        EXPECT_EQ(set->isEof(), !c.found);
        // Not finding a date is not an error, so lastError stays empty.
        EXPECT_TRUE(set->lastError().isEmpty());
        if (c.found) {
            EXPECT_EQ(set->value(0).toDate(), c.date);
        }
    }
}

TEST_F(RecordSetTest, DuplicateDatesShowTheFirstAndAfterItsDeletionTheSecond)
{
    // Two records share Jan 1, with "other" stored between them.
    auto set = open({diaryRecord("20240101", 'F', "first"), diaryRecord("20240102", 'F', "other"),
                     diaryRecord("20240101", 'F', "second")});
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->findFirst(kJan1));
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("first"));

    ASSERT_TRUE(set->moveNext());
    // The search includes the current record: after moveNext the cursor is on "other" (Jan 2), and
    // the search reaches "second" at position 2.
    ASSERT_TRUE(set->findFromCurrent(kJan1));
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("second"));
    // From "second" at position 2, the only Jan 2 record lies behind the cursor, so the search
    // fails.
    EXPECT_FALSE(set->findFromCurrent(kJan2)) << "the search starts at the current record";

    ASSERT_TRUE(set->findFirst(kJan1));
    ASSERT_TRUE(set->deleteCurrent());
    EXPECT_FALSE(set->hasCurrent());
    // The deleted record no longer counts, so "other" is at 0 and "second" moves up to position 1.
    ASSERT_TRUE(set->findFirst(kJan1));
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("second"));
    EXPECT_EQ(set->position(), 1);
    EXPECT_EQ(set->recordCount(), 2);
    // The file keeps the flagged row, but storedTexts skips it.
    EXPECT_EQ(storedTexts(), (QStringList{QStringLiteral("other"), QStringLiteral("second")}));
}

// Searches from every place of the cursor, in stored order and in sorted sets, over a
// diary with repeated days and deleted records (also ones deleted while the sets were
// open): each answer is the first matching record at or after the cursor, as a walk
// through the set finds it.
TEST_F(RecordSetTest, FindFromCurrentMatchesAWalkFromEveryPlace)
{
    // A blank date reads as a null QDate, and the walk and the search treat it as a day of its
    // own.
    const QList<QByteArray> days = {"20240101", "20240102", "20240103", "20240104", "        "};
    // A fixed seed makes the data and the deletions the same on every run.
    std::mt19937 random(73);
    QList<QByteArray> records;
    for (int i = 0; i < 60; ++i) {
        const QByteArray date = days.at(int(random() % days.size()));
        // About one record in six is written already flagged '*' (the DBF deleted marker), so
        // every view must skip it from the start.
        records << diaryRecord(date, 'F', QByteArray::number(i), 50, random() % 6 == 0 ? '*' : ' ');
    }
    auto set = open(records);
    ASSERT_TRUE(set);
    // Both views are made before any deletion. Later rounds therefore check views that still hold
    // records deleted through another set.
    auto byDateDown = set->sorted(0, Qt::DescendingOrder);
    auto byText = set->sorted(2, Qt::AscendingOrder);

    auto check = [&](RecordSet& s, const char* which) {
        SCOPED_TRACE(which);
        QList<QDate> dates; // by position
        // moveNext returns true when it steps onto eof, so the loop also has to stop on isEof.
        for (bool more = s.moveFirst(); more && !s.isEof(); more = s.moveNext())
            dates << s.value(0).toDate();
        ASSERT_EQ(dates.size(), s.recordCount());
        for (const QByteArray& digits : days) {
            const QDate date = QDate::fromString(QString::fromLatin1(digits), QStringLiteral("yyyyMMdd"));
            // -1 stands for bof, dates.size() for eof, and every real position lies between them.
            for (int from = -1; from <= dates.size(); ++from) {
                SCOPED_TRACE(
                    QStringLiteral("%1 from %2").arg(QString::fromLatin1(digits)).arg(from).toStdString());
                if (from < 0) {
                    ASSERT_TRUE(s.moveFirst());
                    ASSERT_TRUE(s.movePrevious());
                } else if (from == dates.size()) {
                    ASSERT_TRUE(s.moveLast());
                    ASSERT_TRUE(s.moveNext());
                } else {
                    ASSERT_TRUE(s.moveTo(from));
                }
                int expected = -1;
                // From bof the scan starts at 0; from eof it finds nothing and expects -1.
                for (int q = std::max(from, 0); q < dates.size() && expected < 0; ++q) {
                    if (dates.at(q) == date)
                        expected = q;
                }
                EXPECT_EQ(s.findFromCurrent(date), expected >= 0);
                EXPECT_EQ(s.position(), expected);
                EXPECT_EQ(s.isEof(), expected < 0);
            }
        }
    };
    // Three rounds, so the records deleted in one round affect every view's searches in the next.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        check(*set, "stored order");
        check(*byDateDown, "by date, descending");
        check(*byText, "by text");
        // Records deleted through the set: the search from where one stood starts at the
        // record that followed it.
        for (int i = 0; i < 5; ++i) {
            // The expectation is computed before the deletion, by walking on from the next record
            // and counting one place less. For example, deleting at 4 with the next match at 7
            // expects 6.
            const int at = int(random() % set->recordCount());
            const QDate date = QDate::fromString(QString::fromLatin1(days.at(int(random() % days.size()))),
                                                 QStringLiteral("yyyyMMdd"));
            int expected = -1;
            for (int q = at + 1; q < set->recordCount() && expected < 0; ++q) {
                ASSERT_TRUE(set->moveTo(q));
                if (set->value(0).toDate() == date)
                    expected = q - 1; // one place nearer once the record is gone
            }
            ASSERT_TRUE(set->moveTo(at));
            ASSERT_TRUE(set->deleteCurrent());
            // After the deletion there is no current record, yet the search starts from the gap
            // where that record stood.
            EXPECT_EQ(set->findFromCurrent(date), expected >= 0);
            EXPECT_EQ(set->position(), expected);
        }
    }
}

TEST_F(RecordSetTest, EmptyTable)
{
    auto set = open({});
    ASSERT_TRUE(set);
    // A snapshot of the bytes, to prove that an abandoned new record never touches the file.
    const QByteArray empty = readBytes(path());
    EXPECT_TRUE(set->isBof());
    EXPECT_TRUE(set->isEof());
    EXPECT_FALSE(set->hasCurrent());
    EXPECT_EQ(set->position(), -1);
    EXPECT_EQ(set->recordCount(), 0);
    EXPECT_FALSE(set->findFirst(kJan1));
    EXPECT_TRUE(set->isEof());
    EXPECT_FALSE(set->moveFirst());
    EXPECT_FALSE(set->moveNext());
    // With no current record, both editing and deleting fail.
    EXPECT_FALSE(set->setValue(2, QStringLiteral("x")));
    EXPECT_FALSE(set->deleteCurrent());

    // New record, then Delete: never stored.
    ASSERT_TRUE(set->addNew());
    // The new record is current and already counted before anything is stored.
    EXPECT_TRUE(set->hasCurrent());
    EXPECT_EQ(set->recordCount(), 1);
    ASSERT_TRUE(set->deleteCurrent());
    EXPECT_EQ(set->recordCount(), 0);
    // Deleting a pending new record just drops it, and the file stays byte for byte the same.
    EXPECT_EQ(readBytes(path()), empty);

    // New record stored, then deleted: the table is empty again for every reader.
    ASSERT_TRUE(set->addNew());
    // update stores the record, so the following delete flags a real row in the file.
    ASSERT_TRUE(set->setValue(0, kJan1));
    ASSERT_TRUE(set->update());
    ASSERT_TRUE(set->deleteCurrent());
    EXPECT_FALSE(set->findFirst(kJan1));
    EXPECT_EQ(set->recordCount(), 0);
    // An empty set is at bof and eof at once.
    EXPECT_TRUE(set->isBof() && set->isEof());
    EXPECT_TRUE(storedTexts().isEmpty());
}

// --- New records and edits ----------------------------------------------------------

TEST_F(RecordSetTest, NewRecordIsCurrentAndStoredAtTheNextMoveAtUpdateAtCloseAndAtDestruction)
{
    // Five ways of ending a pending new record. Each one runs on a freshly rewritten file, because
    // open overwrites it.
    enum How { Move, Find, Update, Close, Destroy };
    for (How how : {Move, Find, Update, Close, Destroy}) {
        SCOPED_TRACE(how);
        auto set = open(threeDays());
        ASSERT_TRUE(set);
        ASSERT_TRUE(set->moveTo(1));
        const int before = repositions;
        ASSERT_TRUE(set->addNew());
        EXPECT_EQ(repositions, before + 1);
        EXPECT_TRUE(set->isNewPending());
        EXPECT_TRUE(set->hasCurrent());
        // The new record goes after the three stored ones, even though the cursor was on position
        // 1.
        EXPECT_EQ(set->position(), 3);
        EXPECT_EQ(set->recordCount(), 4);
        // The fields of a new record start empty, and the date reads as a null QDate.
        EXPECT_EQ(set->value(0), QVariant(QDate()));
        ASSERT_TRUE(set->setValue(QStringLiteral("DATUM"), QDate(2024, 2, 1)));
        ASSERT_TRUE(set->setValue(QStringLiteral("ZÁZNAM"), QStringLiteral("Příliš žluťoučký kůň")));
        ASSERT_TRUE(set->setValue(QStringLiteral("UPOZORNIT"), true));
        EXPECT_EQ(set->value(2).toString(), QStringLiteral("Příliš žluťoučký kůň"));
        EXPECT_EQ(storedTexts().size(), 3) << "nothing is stored before";

        switch (how) {
        case Move:
            ASSERT_TRUE(set->moveFirst());
            break;
        case Find:
            // Searching for the new record's own date finds it at 3, so it was stored before the
            // search ran.
            ASSERT_TRUE(set->findFirst(QDate(2024, 2, 1)));
            EXPECT_EQ(set->position(), 3);
            break;
        case Update:
            ASSERT_TRUE(set->update());
            EXPECT_EQ(set->position(), 3) << "the stored record stays current";
            EXPECT_EQ(set->value(2).toString(), QStringLiteral("Příliš žluťoučký kůň"));
            break;
        case Close:
            ASSERT_TRUE(set->close());
            break;
        case Destroy:
            // Dropping the last shared_ptr runs the destructor, which must store the pending
            // record.
            set.reset();
            break;
        }
        // close leaves the object alive, so its state is checked as well; only Destroy leaves no
        // set to ask.
        if (set) {
            EXPECT_FALSE(set->isNewPending());
            EXPECT_EQ(set->recordCount(), 4);
        }
        EXPECT_EQ(storedTexts(),
                  (QStringList{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                               QStringLiteral("Příliš žluťoučký kůň")}));
        QString error;
        auto table = DbfTable::open(path(), TableLayout::diary(), &error);
        ASSERT_TRUE(table);
        // record returns the decoded values in field order: date, flag, text.
        EXPECT_EQ(table->record(3),
                  (QVector<QVariant>{QDate(2024, 2, 1), true, QStringLiteral("Příliš žluťoučký kůň")}));
    }
}

TEST_F(RecordSetTest, EditIsStoredAtTheNextMoveAndCancelDropsIt)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->moveTo(1));
    EXPECT_FALSE(set->isDirty());
    ASSERT_TRUE(set->setValue(2, QStringLiteral("dva")));
    // An empty QVariant clears the flag, and reading it back gives an invalid value.
    ASSERT_TRUE(set->setValue(1, QVariant()));
    EXPECT_TRUE(set->isDirty());
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("dva"));
    // Until the cursor moves, the file still holds the old text.
    EXPECT_EQ(storedTexts().at(1), QStringLiteral("two"));

    ASSERT_TRUE(set->moveNext());
    EXPECT_EQ(storedTexts().at(1), QStringLiteral("dva"));
    ASSERT_TRUE(set->movePrevious());
    EXPECT_FALSE(set->value(1).isValid());
    EXPECT_FALSE(set->isDirty());

    ASSERT_TRUE(set->setValue(2, QStringLiteral("zrušeno")));
    // cancelUpdate returns the buffer to the stored values, so the next move has nothing new to
    // write.
    set->cancelUpdate();
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("dva"));
    ASSERT_TRUE(set->moveFirst());
    EXPECT_EQ(storedTexts().at(1), QStringLiteral("dva"));

    // An edit that changes nothing writes nothing.
    const QByteArray before = readBytes(path());
    // moveFirst left "one" current, so this sets the value it already holds, and the move after it
    // must not rewrite the file.
    ASSERT_TRUE(set->setValue(2, QStringLiteral("one")));
    ASSERT_TRUE(set->moveNext());
    EXPECT_EQ(readBytes(path()), before);
}

TEST_F(RecordSetTest, ValueThatDoesNotFitIsRefusedAndTheBufferKept)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->setValue(2, QStringLiteral("kept")));
    // 51 characters overflow the 50-long field, and the error message names the length.
    EXPECT_FALSE(set->setValue(2, QString(51, 'x')));
    EXPECT_TRUE(set->lastError().contains(QStringLiteral("51"))) << qPrintable(set->lastError());
    // A string is refused for the date field, and so is an unknown field name.
    EXPECT_FALSE(set->setValue(0, QStringLiteral("1.1.2024")));
    EXPECT_FALSE(set->setValue(QStringLiteral("NIC"), QStringLiteral("x")));
    // Refused values leave the earlier accepted edit and the stored date as they were.
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("kept"));
    EXPECT_EQ(set->value(0).toDate(), kJan1);
    // Fifty copies of a non-ASCII letter are accepted, so the limit is not counted in UTF-8 bytes.
    ASSERT_TRUE(set->setValue(2, QString(50, u'ž')));
}

TEST_F(RecordSetTest, WhenStoringFailsTheMoveDoesNotHappenAndNothingTypedIsLost)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    const QString aside = m_dir.filePath(QStringLiteral("aside.dbf"));
    ASSERT_TRUE(set->moveTo(1));
    ASSERT_TRUE(set->setValue(2, QStringLiteral("typed")));
    // With the file renamed away, storing the buffered edit fails.
    ASSERT_TRUE(QFile::rename(path(), aside));

    const int before = repositions;
    // Each of these calls has to store the edit first. Each fails, leaves the cursor where it was
    // and emits storeFailed instead of repositioned.
    EXPECT_FALSE(set->moveNext());
    EXPECT_FALSE(set->findFirst(kJan3));
    EXPECT_FALSE(set->addNew());
    EXPECT_FALSE(set->close());
    EXPECT_EQ(repositions, before);
    // One failure per call. The first names the file, and lastError holds the latest message.
    ASSERT_EQ(failures.size(), 4);
    EXPECT_TRUE(failures.first().contains(QStringLiteral("Deník.dbf"))) << qPrintable(failures.first());
    EXPECT_EQ(set->lastError(), failures.last());
    EXPECT_EQ(set->position(), 1);
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("typed"));
    EXPECT_TRUE(set->isDirty());

    // With the file back, the same edit is stored by the next move, which then goes on to position
    // 2.
    ASSERT_TRUE(QFile::rename(aside, path()));
    ASSERT_TRUE(set->moveNext());
    EXPECT_EQ(set->position(), 2);
    EXPECT_EQ(storedTexts().at(1), QStringLiteral("typed"));

    // A pending new record survives a failed store the same way.
    ASSERT_TRUE(set->addNew());
    ASSERT_TRUE(set->setValue(2, QStringLiteral("new")));
    ASSERT_TRUE(QFile::rename(path(), aside));
    // The failed store also keeps the record pending, with its typed text.
    EXPECT_FALSE(set->moveFirst());
    EXPECT_TRUE(set->isNewPending());
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("new"));
    ASSERT_TRUE(QFile::rename(aside, path()));
    ASSERT_TRUE(set->moveFirst());
    EXPECT_EQ(storedTexts().last(), QStringLiteral("new"));
}

// --- Deleting -----------------------------------------------------------------------

TEST_F(RecordSetTest, DeletedRecordIsInvisibleToMovesAndTheNextMoveGoesOn)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->moveTo(1));
    // This edit belongs to the record about to be deleted, and it is dropped along with it.
    ASSERT_TRUE(set->setValue(2, QStringLiteral("dropped edit")));
    const int before = repositions;
    ASSERT_TRUE(set->deleteCurrent());
    EXPECT_EQ(repositions, before + 1);
    EXPECT_FALSE(set->hasCurrent());
    // After a deletion the cursor stands in the gap, neither at bof nor at eof. moveNext goes to
    // the following record, now at 1, and movePrevious to the one before.
    EXPECT_FALSE(set->isBof());
    EXPECT_FALSE(set->isEof());
    EXPECT_EQ(set->position(), -1);
    EXPECT_EQ(set->recordCount(), 2);
    // With nothing current, a second delete fails.
    EXPECT_FALSE(set->deleteCurrent());
    ASSERT_TRUE(set->moveNext());
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("three"));
    EXPECT_EQ(set->position(), 1);
    ASSERT_TRUE(set->movePrevious());
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("one"));
    EXPECT_FALSE(set->findFirst(kJan2));

    // The flag only: the record stays in the file.
    QString error;
    auto table = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(table);
    // Still three rows: only row 1's flag changed.
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_TRUE(table->isDeleted(1));
    EXPECT_EQ(table->value(1, 2).toString(), QStringLiteral("two"));
}

// --- Requery and sorted sets --------------------------------------------------------

TEST_F(RecordSetTest, RequeryTakesInOtherWritersRecordsAndMovesFirst)
{
    auto set = open(threeDays());
    ASSERT_TRUE(set);
    ASSERT_TRUE(set->moveLast());
    QString error;
    // A second writer on the same file appends Jan 4 as row 3 and flags row 0.
    auto other = DbfTable::open(path(), TableLayout::diary(), &error);
    ASSERT_TRUE(other);
    ASSERT_EQ(other->append({QDate(2024, 1, 4), false, QStringLiteral("four")}, &error), 3);
    ASSERT_TRUE(other->markDeleted(0, &error));
    // The set does not see another writer's changes before requery.
    EXPECT_EQ(set->recordCount(), 3);

    const int before = repositions;
    ASSERT_TRUE(set->requery());
    EXPECT_EQ(repositions, before + 1);
    EXPECT_EQ(set->recordCount(), 3);
    // requery reads the file again and makes the first live record current, now "two".
    EXPECT_EQ(set->position(), 0);
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("two"));
    EXPECT_TRUE(set->findFirst(QDate(2024, 1, 4)));
    EXPECT_FALSE(set->findFirst(kJan1));
}

TEST_F(RecordSetTest, SortedSetOrdersByAFieldAndSharesTheTable)
{
    // A default-constructed QLocale copies the current default so it can be restored afterwards.
    // The sorted views are created while the default is Czech.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    auto set = open({diaryRecord("20240103", 'F', "hora"), diaryRecord("20240101", 'T', "chata"),
                     diaryRecord("20240102", 'F', "cesta"), diaryRecord("20240101", 'F', "\xE8\xE1ra"),
                     diaryRecord("20240105", 'F', "Alfa")});
    ASSERT_TRUE(set);
    auto texts = [](RecordSet& s) {
        QStringList out;
        for (bool more = s.moveFirst(); more && !s.isEof(); more = s.moveNext())
            out << s.value(2).toString();
        return out;
    };
    auto byText = set->sorted(2, Qt::AscendingOrder);
    auto byTextDown = set->sorted(2, Qt::DescendingOrder);
    auto byDate = set->sorted(0, Qt::AscendingOrder);
    auto byDateDown = set->sorted(0, Qt::DescendingOrder);
    QLocale::setDefault(previous);
    // Under Czech collation "ch" sorts after "h", so "chata" comes last.
    EXPECT_EQ(texts(*byText), (QStringList{"Alfa", "cesta", "čára", "hora", "chata"}));
    EXPECT_EQ(texts(*byTextDown), (QStringList{"chata", "hora", "čára", "cesta", "Alfa"}));
    // The two Jan 1 records keep their stored order, in the descending view as well.
    EXPECT_EQ(texts(*byDate), (QStringList{"chata", "čára", "cesta", "hora", "Alfa"}))
        << "ties keep stored order";
    EXPECT_EQ(texts(*byDateDown), (QStringList{"Alfa", "hora", "cesta", "chata", "čára"}));

    // The lookup finds the first in stored order, wherever the sort put it.
    ASSERT_TRUE(byDateDown->findFirst(kJan1));
    EXPECT_EQ(byDateDown->value(2).toString(), QStringLiteral("chata"));
    EXPECT_EQ(byDateDown->position(), 3);

    // What one set stores, the others see.
    ASSERT_TRUE(byText->moveTo(3)); // hora
    ASSERT_TRUE(byText->setValue(2, QStringLiteral("Hora")));
    // Moving off the record stores the edit, and the base set reads the same row.
    ASSERT_TRUE(byText->moveFirst());
    ASSERT_TRUE(set->moveFirst());
    EXPECT_EQ(set->value(2).toString(), QStringLiteral("Hora"));

    ASSERT_TRUE(set->findFirst(QDate(2024, 1, 2)));
    // Both sets now stand on the same record. Deleting it through set leaves byText with no
    // current record, and its next move continues from the gap.
    ASSERT_TRUE(byText->moveTo(1)); // cesta, the same record
    ASSERT_TRUE(set->deleteCurrent());
    EXPECT_FALSE(byText->hasCurrent());
    EXPECT_EQ(byText->recordCount(), 4);
    ASSERT_TRUE(byText->moveNext());
    EXPECT_EQ(byText->value(2).toString(), QStringLiteral("čára"));
    EXPECT_EQ(texts(*byText), (QStringList{"Alfa", "čára", "Hora", "chata"}));

    ASSERT_TRUE(set->addNew());
    ASSERT_TRUE(set->setValue(2, QStringLiteral("bod")));
    ASSERT_TRUE(set->update());
    // A record added through set is appended to the end of byText until a requery sorts it in.
    EXPECT_EQ(texts(*byText), (QStringList{"Alfa", "čára", "Hora", "chata", "bod"}));
    // The Czech locale is set again around the requery so that the re-sort uses it.
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::CzechRepublic));
    ASSERT_TRUE(byText->requery());
    QLocale::setDefault(previous);
    EXPECT_EQ(texts(*byText), (QStringList{"Alfa", "bod", "čára", "Hora", "chata"}));
}

} // namespace
