/*
 * Shows the name-day table read-only in a DataGrid, with a four-button record navigator below and
 * two labels that follow the current record's first two fields. The constructor builds the widgets
 * and then calls Form_Load, which opens the table through openTable. openTable also does the
 * refresh: each call opens a new record set and connects its repositioned signal to
 * showCurrentRow. showDay moves the set to today's row, and NameDayRecords hands other code the
 * set held by the registered window.
 */
#include "tables/fdatagrids.h"

#include "core/datafolder.h"
#include "core/datetext.h"
#include "core/messages.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "platform/clock.h"
#include "tables/datagrid.h"
#include "tables/printjob.h"
#include "tables/printlines.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace almarin {

FDataGridS::FDataGridS(QWidget* parent) : TableWindow(keys::NameDayTableBarStyle, parent)
{
    setObjectName(QStringLiteral("FDataGridS"));
    createToolbar({QStringLiteral("Zavřít"), QStringLiteral("Tisk..."), QStringLiteral("Vymazat"),
                   QStringLiteral("Obnovit"), QStringLiteral("About Grid")});
    // This removes the edit triggers and makes storeEdit refuse every change, check boxes
    // included.
    DBGrid1->setReadOnly(true);

    Data1 = new QWidget(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    // Data1 and its layout must exist before the first navigatorButton call, which adds to
    // Data1->layout().
    auto* navigator = new QHBoxLayout(Data1);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->setSpacing(0);
    // move turns a RecordSet step into a click handler through a member pointer. The handler does
    // nothing while no set is open, for example after a failed open.
    auto move = [this](bool (RecordSet::*step)()) {
        return [this, step] {
            if (recordSet())
                (recordSet().get()->*step)();
        };
    };
    connect(navigatorButton(QStringLiteral("|◀"), "Data1First"), &QToolButton::clicked, this,
            move(&RecordSet::moveFirst));
    connect(navigatorButton(QStringLiteral("◀"), "Data1Previous"), &QToolButton::clicked, this, [this] {
        // Stepping before the first record goes back to the first; the Next button does the same
        // at the end.
        if (recordSet() && recordSet()->movePrevious() && recordSet()->isBof())
            recordSet()->moveFirst();
    });
    auto* name = new QLabel(QStringLiteral("Svákty"), Data1);
    name->setAlignment(Qt::AlignCenter);
    name->setMinimumWidth(120);
    name->setFrameShape(QFrame::StyledPanel);
    navigator->addWidget(name);
    connect(navigatorButton(QStringLiteral("▶"), "Data1Next"), &QToolButton::clicked, this, [this] {
        if (recordSet() && recordSet()->moveNext() && recordSet()->isEof())
            recordSet()->moveLast();
    });
    connect(navigatorButton(QStringLiteral("▶|"), "Data1Last"), &QToolButton::clicked, this,
            move(&RecordSet::moveLast));

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label5 = new QLabel(this);
    Label5->setObjectName(QStringLiteral("Label5"));
    auto* current = new QHBoxLayout;
    current->addWidget(Label4);
    current->addWidget(Label5, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(Toolbar1);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(current);
    // The navigator stands in the middle of the window's width.
    layout->addWidget(Data1, 0, Qt::AlignHCenter);
    resize(520, 460);
    // Form_Load comes last because openTable's showCurrentRow writes into Label4 and Label5.
    Form_Load();
}

QToolButton* FDataGridS::navigatorButton(const QString& text, const char* name)
{
    auto* button = new QToolButton(Data1);
    button->setText(text);
    button->setObjectName(QString::fromLatin1(name));
    Data1->layout()->addWidget(button);
    return button;
}

void FDataGridS::Form_Load()
{
    // A style that is no number is read as the default, so that the table still opens:
    // the search and the week calendar depend on this connection.
    loadToolbarStyle();
    QString error;
    // On failure the error is shown under MessageTitle's title and the caption stays blank.
    if (!openTable(&error)) {
        showError(error, MessageTitle(QStringLiteral("Chyba")));
        return;
    }
    DBGrid1->caption()->setText(QStringLiteral("Tabulka - ") + QDir::toNativeSeparators(m_path));
}

bool FDataGridS::openTable(QString* error)
{
    m_path = DataFilePath(DataFolder(), kNameDayFileName);
    std::shared_ptr<RecordSet> records = RecordSet::open(m_path, TableLayout::nameDays(), error);
    // A failed open returns before setRecordSet, so a failed refresh leaves the previous set in
    // the grid.
    if (!records)
        return false;
    setRecordSet(records);
    // Each new set gets its own connection, so the labels follow whichever set is current.
    connect(records.get(), &RecordSet::repositioned, this, &FDataGridS::showCurrentRow);
    showCurrentRow();
    return true;
}

void FDataGridS::showCurrentRow()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    // Field 0 goes to Label4 and field 1 to Label5; both are emptied when no set is open.
    Label4->setText(records ? records->value(0).toString() : QString());
    Label5->setText(records ? records->value(1).toString() : QString());
}

bool FDataGridS::showDay(const QDate& today)
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records || records->recordCount() == 0)
        return false;
    // Rows whose day is no date this year (29.2. outside a leap year) are passed over.
    int found = 0;
    for (int position = 0; position < records->recordCount(); ++position) {
        const std::optional<QDate> day =
            DateFromText(records->valueAt(position, 0).toString().trimmed(), today);
        if (day && *day == today) {
            found = position;
            break;
        }
    }
    // Without a match found stays 0, so the set moves to the first row. The result is moveTo's
    // success. An empty or missing set returns false without moving.
    return records->moveTo(found);
}

void FDataGridS::dispatch(const QString& caption)
{
    if (caption == QStringLiteral("Tisk..."))
        Tisk_Click();
    else if (caption == QStringLiteral("Zavřít"))
        close();
    else if (caption == QStringLiteral("About Grid"))
        ShowGridAbout();
    else if (caption == QStringLiteral("Obnovit"))
        Obnovit_Click();
    // "Vymazat" has no action here: the name-day table is read, never changed.
}

void FDataGridS::Obnovit_Click()
{
    QString error;
    // Refreshing reopens the table from its file rather than requerying the current set.
    if (!openTable(&error))
        showError(error, QStringLiteral("Almarin"));
}

void FDataGridS::Tisk_Click()
{
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    PrintWithQuestion(
        [&]() -> std::optional<QStringList> {
            // Prints with the name-day layout and today's date. No update is needed since the set
            // is never edited.
            return PrintLines(*records, PrintKind::NameDays, platform::clock().today());
        },
        QStringLiteral("Almarin svátky"));
}

std::shared_ptr<RecordSet> NameDayRecords()
{
    // This may be null when the name-day table did not open.
    return WindowRegistry::instance().get<FDataGridS>().recordSet();
}

} // namespace almarin
