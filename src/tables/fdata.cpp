/*
 * Shows the main window's record set in a DataGrid under a toolbar of five captions, and dispatch
 * turns each caption into closing, printing, deleting, refreshing or the grid's About box. Cell
 * edits come back through storeEdit to DBGrid1_BeforeUpdate, which writes to the model and asks
 * before storing. The Delete key asks before deleting, and a right press opens the FMenu popup.
 * The record set arrives through Form_Load, not the constructor. After a deletion the set moves to
 * the next record, or back to the last one when it ran past the end.
 */
#include "tables/fdata.h"

#include "core/datafolder.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/form7.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "settings/fmenu.h"
#include "tables/datagrid.h"
#include "tables/finddial.h"
#include "tables/printjob.h"
#include "tables/printlines.h"
#include "tables/recordsetmodel.h"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace almarin {

FData::FData(QWidget* parent) : TableWindow(keys::RecordTableBarStyle, parent)
{
    setObjectName(QStringLiteral("FData"));
    // The captions keep two trailing spaces, and dispatch compares the exact strings, so the two
    // lists must change together.
    createToolbar({QStringLiteral("Zavřít  "), QStringLiteral("Tisk...  "), QStringLiteral("Vymazat  "),
                   QStringLiteral("Obnovit  "), QStringLiteral("About Grid  ")});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Toolbar1);
    layout->addWidget(DBGrid1, 1);
    resize(620, 440);

    // Every text edit and check toggle in the grid is decided by DBGrid1_BeforeUpdate.
    DBGrid1->storeEdit = [this](const QModelIndex& index, const QVariant& value, int role) {
        return DBGrid1_BeforeUpdate(index, value, role);
    };
    connect(DBGrid1, &DataGrid::deleteRequested, this, &FData::DBGrid1_BeforeDelete);
    connect(DBGrid1, &DataGrid::popupRequested, this, &FData::DBGrid1_MouseDown);
    // Ctrl+F in the grid: the search dialog, usable above this modal window.
    auto* find = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F), DBGrid1, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, [] {
        // Nothing opens when no Form7 is registered.
        if (Form7* main = WindowRegistry::instance().find<Form7>())
            ShowSearchDialogFromTable(*main);
    });
}

void FData::Form_Load(std::shared_ptr<RecordSet> records, const QFont& gridFont, const QString& recordSource)
{
    loadToolbarStyle();
    setGridFont(gridFont);
    // The caption shows the data folder's path to the record source plus ".dbf", with the
    // platform's separators.
    DBGrid1->caption()->setText(
        QStringLiteral("Tabulka - ") +
        QDir::toNativeSeparators(DataFilePath(DataFolder(), recordSource + QStringLiteral(".dbf"))));
    setRecordSet(std::move(records));
    DBGrid1->fitColumns();
}

void FData::dispatch(const QString& caption)
{
    if (caption == QStringLiteral("Zavřít  "))
        close();
    else if (caption == QStringLiteral("About Grid  "))
        ShowGridAbout();
    else if (caption == QStringLiteral("Tisk...  "))
        Tisk_Click();
    else if (caption == QStringLiteral("Vymazat  "))
        Vymazat_Click();
    else if (caption == QStringLiteral("Obnovit  "))
        Obnovit_Click();
}

void FData::Vymazat_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    // No question is asked, and a failing deletion returns without a message. Each check runs only
    // when the one before it passed.
    if (!records || !records->hasCurrent() || !records->deleteCurrent())
        return;
    // After a deletion the set moves on. If that runs past the end, it goes back to the last
    // record, so a current record remains while any are left.
    if (records->moveNext() && records->isEof())
        records->moveLast();
}

void FData::Obnovit_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    // An empty set has no first record to move to; the requery still reads the table.
    if ((records->recordCount() > 0 && !records->moveFirst()) || !records->requery())
        showError(records->lastError(), QStringLiteral("Almarin"));
}

void FData::Tisk_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    PrintWithQuestion(
        [&]() -> std::optional<QStringList> {
            // Pending changes are written before the lines are built. A failing update shows the
            // error and gives no lines. records is captured by reference and outlives the call.
            if (!records->update()) {
                showError(records->lastError(), QStringLiteral("Almarin"));
                return std::nullopt;
            }
            return PrintLines(*records, PrintKind::Diary, platform::clock().today());
        },
        QStringLiteral("Almarin záznamy"));
}

void FData::DBGrid1_BeforeDelete()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || !records->hasCurrent())
        return;
    platform::MessageRequest question;
    question.text = QStringLiteral("Vymazat záznam?");
    question.title = QStringLiteral("Almarin - Vymazat");
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Question;
    // Any answer other than Yes leaves the record untouched.
    if (platform::dialogs().message(question) != platform::MessageAnswer::Yes)
        return;
    if (!records->deleteCurrent()) {
        showError(records->lastError(), QStringLiteral("Almarin"));
        return;
    }
    if (records->moveNext() && records->isEof())
        records->moveLast();
}

void FData::DBGrid1_MouseDown(const QPoint& globalPos)
{
    // The popup is the registry's FMenu window's menu, shown at the pressed point.
    WindowRegistry::instance().get<FMenu>().mnuMenu->popup(globalPos);
}

// A cell edit goes into the record, then the user decides whether it is written. A
// value the table refuses, and a No, leave the cell open with what was typed.
bool FData::DBGrid1_BeforeUpdate(const QModelIndex& index, const QVariant& value, int role)
{
    RecordSetModel* model = DBGrid1->model();
    // A value the model refuses shows its error. Returning false makes the grid reopen the cell
    // with the typed text.
    if (!model->setData(index, value, role)) {
        showError(model->lastError(), QStringLiteral("Almarin"));
        return false;
    }
    platform::MessageRequest question;
    question.text = QStringLiteral("Uložit změny?");
    question.title = QStringLiteral("Almarin - Uložit");
    question.buttons = platform::MessageButtons::YesNo;
    question.icon = platform::MessageIcon::Question;
    if (platform::dialogs().message(question) != platform::MessageAnswer::Yes) {
        // discard undoes the setData above, so the record does not keep a value that was never
        // stored.
        model->discard();
        return false;
    }
    if (!model->store()) {
        showError(model->lastError(), QStringLiteral("Almarin"));
        // A failed store is also undone, so the record matches the table again.
        model->discard();
        return false;
    }
    return true;
}

} // namespace almarin
