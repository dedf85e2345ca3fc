/*
 * Tests RecordSetModel, the item model that shows a RecordSet of a diary table as rows and three
 * columns: date, alert and text. Each test builds a DiaryFixture of three records, attaches the
 * model with setRecordSet and then changes the set directly, through a second handle on the same
 * file or through the model, and checks the rows, the signals and what is stored. Edits made
 * through setData stay pending in the current record until store or discard, and changes from
 * another handle appear only after a requery or a move.
 */
#include "tables/recordsetmodel.h"

#include "tablefixture.h"

#include <QSignalSpy>

using namespace almarin;
using namespace almarin::testing;

namespace {

// Stored out of date order (2, 1, 3 March) so that a date sort visibly reorders the rows; only the
// middle record has its alert set.
const std::vector<DiaryRow> kThreeDays = {
    {QDate(2026, 3, 2), QStringLiteral("pondělí")},
    {QDate(2026, 3, 1), QStringLiteral("neděle"), true},
    {QDate(2026, 3, 3), QStringLiteral("úterý")},
};

QString cell(const RecordSetModel& model, int row, int column)
{
    // Reads with the default display role.
    return model.data(model.index(row, column)).toString();
}

QStringList texts(const RecordSetModel& model)
{
    QStringList result;
    // Column 2 is the text column; the result lists every row in the model's order.
    for (int row = 0; row < model.rowCount(); ++row)
        result << cell(model, row, 2);
    return result;
}

TEST(RecordSetModel, ReadsEveryRowInPlaceWithoutMovingTheCursor)
{
    DiaryFixture diary(kThreeDays);
    // The cursor is placed on record 1 before the spy is made, so the spy counts only moves caused
    // by building and reading the model, and there must be none.
    ASSERT_TRUE(diary.records->moveTo(1));
    QSignalSpy moves(diary.records.get(), &RecordSet::repositioned);
    RecordSetModel model;
    model.setRecordSet(diary.records);

    ASSERT_EQ(model.rowCount(), 3);
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(texts(model), QStringList({"pondělí", "neděle", "úterý"}));
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("ZÁZNAM"));
    // The alert column reports its flag through the check-state role, not as text.
    EXPECT_EQ(model.data(model.index(1, 1), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model.data(model.index(0, 1), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // The date's format is not fixed here; only the fact that it shows something is checked.
    EXPECT_FALSE(model.data(model.index(0, 0)).toString().isEmpty());
    EXPECT_EQ(moves.count(), 0);
    EXPECT_EQ(diary.records->position(), 1);
}

TEST(RecordSetModel, ShowsWhatIsBeingTypedIntoTheCurrentRecord)
{
    DiaryFixture diary(kThreeDays);
    RecordSetModel model;
    model.setRecordSet(diary.records);
    ASSERT_TRUE(diary.records->moveTo(2));
    // The value is set on record 2 without update, so the model must show the pending value for
    // the current record and stored values for the rest.
    ASSERT_TRUE(diary.records->setValue(2, QStringLiteral("rozepsáno")));
    EXPECT_EQ(cell(model, 2, 2), QStringLiteral("rozepsáno"));
    EXPECT_EQ(cell(model, 0, 2), QStringLiteral("pondělí"));
}

TEST(RecordSetModel, FollowsAppendsDeletionsAndRequeriesOfItsSet)
{
    DiaryFixture diary(kThreeDays);
    RecordSetModel model;
    model.setRecordSet(diary.records);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    // A new record gets a row only once update stores it.
    ASSERT_TRUE(diary.records->addNew());
    EXPECT_EQ(model.rowCount(), 3) << "a pending record is no row yet";
    ASSERT_TRUE(diary.records->setValue(2, QStringLiteral("nový")));
    ASSERT_TRUE(diary.records->update());
    ASSERT_EQ(inserted.count(), 1);
    // The signal's arguments are parent, first and last, so at(1) is the first new row: index 3,
    // after the three stored rows.
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 3);
    EXPECT_EQ(texts(model), QStringList({"pondělí", "neděle", "úterý", "nový"}));

    ASSERT_TRUE(diary.records->moveTo(1));
    ASSERT_TRUE(diary.records->deleteCurrent());
    ASSERT_EQ(removed.count(), 1);
    // Record 1 was current, so the removed row is 1 and the rows below it move up.
    EXPECT_EQ(removed.at(0).at(1).toInt(), 1);
    EXPECT_EQ(texts(model), QStringList({"pondělí", "úterý", "nový"}));

    // Another program appends a record: it shows after the requery.
    std::shared_ptr<RecordSet> other = diary.openAgain();
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->addNew());
    ASSERT_TRUE(other->setValue(2, QStringLiteral("odjinud")));
    ASSERT_TRUE(other->update());
    other.reset();
    const int resetsBefore = reset.count();
    ASSERT_TRUE(diary.records->requery());
    // Only an increase is checked, because a requery may reset the model more than once.
    EXPECT_GT(reset.count(), resetsBefore);
    EXPECT_EQ(texts(model), QStringList({"pondělí", "úterý", "nový", "odjinud"}));
}

TEST(RecordSetModel, ARecordAnotherProgramDeletedLeavesAtTheRequery)
{
    DiaryFixture diary(kThreeDays);
    RecordSetModel model;
    model.setRecordSet(diary.records);
    QString error;
    // Marks record 1 through the raw table, bypassing the record set that the model watches, so
    // only the requery can make the model notice.
    std::unique_ptr<DbfTable> other = DbfTable::open(diary.path(), TableLayout::diary(), &error);
    ASSERT_TRUE(other) << error.toStdString();
    ASSERT_TRUE(other->markDeleted(1, &error)) << error.toStdString();
    other.reset();
    ASSERT_TRUE(diary.records->requery());
    EXPECT_EQ(texts(model), QStringList({"pondělí", "úterý"}));
}

TEST(RecordSetModel, TwoViewsOfOneTableAgreeOnWhatOneStores)
{
    DiaryFixture diary(kThreeDays);
    // A second record set over the same table, ordered by the date column: stored row 1, 1 March,
    // comes first.
    std::shared_ptr<RecordSet> sorted = diary.records->sorted(0, Qt::AscendingOrder);
    RecordSetModel shared;
    shared.setRecordSet(diary.records);
    RecordSetModel byDate;
    byDate.setRecordSet(sorted);
    ASSERT_EQ(texts(byDate), QStringList({"neděle", "pondělí", "úterý"}));

    ASSERT_TRUE(byDate.setData(byDate.index(0, 2), QStringLiteral("volno")));
    ASSERT_TRUE(byDate.store());
    // The edit went through byDate's row 0, which is stored row 1, so the other view sees it at
    // row 1.
    EXPECT_EQ(cell(shared, 1, 2), QStringLiteral("volno"));

    // A deletion through the sorted set leaves the other view at its set's next move.
    ASSERT_TRUE(sorted->moveTo(2));
    ASSERT_TRUE(sorted->deleteCurrent());
    ASSERT_TRUE(diary.records->moveFirst());
    EXPECT_EQ(texts(shared), QStringList({"pondělí", "volno"}));
}

// One refused edit: a name for the test, the column typed into and the text typed.
struct RefusedEdit
{
    const char* what;
    int column;
    QString typed;
};

class RecordSetModelRefuses : public ::testing::TestWithParam<RefusedEdit>
{
};

// After each refusal the model gives false with a message, the cell shows its old value, and the
// record set holds no pending change.
TEST_P(RecordSetModelRefuses, WithTheEnginesMessageAndKeepsTheRecord)
{
    DiaryFixture diary(kThreeDays);
    RecordSetModel model;
    model.setRecordSet(diary.records);
    const QString before = cell(model, 1, GetParam().column);
    EXPECT_FALSE(model.setData(model.index(1, GetParam().column), GetParam().typed));
    EXPECT_FALSE(model.lastError().isEmpty());
    EXPECT_EQ(cell(model, 1, GetParam().column), before);
    EXPECT_FALSE(diary.records->isDirty());
}

// The text field holds 50 characters and the table uses the cp1250 driver, so 51 characters and
// Japanese text are refused; 31.2.2026 is not a real date, and a word is no date at all. The name
// generator turns spaces into underscores to keep the test names valid for gtest.
INSTANTIATE_TEST_SUITE_P(Edits, RecordSetModelRefuses,
                         ::testing::Values(RefusedEdit{"too long", 2, QString(51, QLatin1Char('x'))},
                                           RefusedEdit{"outside the code page", 2, QStringLiteral("日本")},
                                           RefusedEdit{"no date", 0, QStringLiteral("31.2.2026")},
                                           RefusedEdit{"words", 0, QStringLiteral("zítra")}),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.what);
                             return name.replace(QLatin1Char(' '), QLatin1Char('_')).toStdString();
                         });

// setToday supplies the year when a date is typed without one, so "24.12." becomes 24 December
// 2026.
TEST(RecordSetModel, TakesDatesAsTypedAndLeavesTheStoringToItsCaller)
{
    DiaryFixture diary(kThreeDays);
    RecordSetModel model;
    model.setToday(QDate(2026, 12, 12));
    model.setRecordSet(diary.records);
    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("24.12.")));
    EXPECT_EQ(diary.records->position(), 2) << "the edited record is current";
    EXPECT_TRUE(diary.records->isDirty());
    // discard drops the pending edit, so record 2 still holds 3 March as stored.
    model.discard();
    EXPECT_EQ(diary.records->valueAt(2, 0).toDate(), QDate(2026, 3, 3));

    ASSERT_TRUE(model.setData(model.index(2, 0), QStringLiteral("24.12.")));
    ASSERT_TRUE(model.store());
    // Reopening the file proves that store wrote the date to disk and did not just keep it in
    // memory.
    EXPECT_EQ(diary.openAgain()->valueAt(2, 0).toDate(), QDate(2026, 12, 24));

    // The alert is set through the check-state role on row 0 and stored the same way.
    ASSERT_TRUE(model.setData(model.index(0, 1), Qt::Checked, Qt::CheckStateRole));
    ASSERT_TRUE(model.store());
    EXPECT_TRUE(diary.openAgain()->valueAt(0, 1).toBool());
}

} // namespace
