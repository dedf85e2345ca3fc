/*
 * A base dialog for table windows: a toolbar of caption buttons ending in a style toggle, and a
 * DataGrid over a record set. Subclasses call createToolbar, setRecordSet and loadToolbarStyle,
 * and they handle button captions in dispatch. loadToolbarStyle must come after createToolbar,
 * because applyToolbarStyle uses the style button with no null check. The grid and the set's
 * cursor follow each other: entering a grid row moves the cursor, and the set's repositioned
 * signal scrolls the grid to it. A heading click stores the pending edit and swaps in a sorted
 * set, and the raised or flat style is saved under the given setting key.
 */
#include "tables/tablewindow.h"

#include "core/messages.h"
#include "diary/recordset.h"
#include "platform/services.h"
#include "tables/datagrid.h"
#include "tables/recordsetmodel.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace almarin {

namespace {
// This key is kept as the style action's data, so button() finds that action even though its
// caption changes with each toggle.
const QString kStyleKey = QStringLiteral("Tool");
} // namespace

// The setting key is held by reference, so the key that is passed in must outlive the window.
TableWindow::TableWindow(const SettingKey& styleKey, QWidget* parent) : QDialog(parent), m_styleKey(styleKey)
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint);
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    DBGrid1 = new DataGrid(this);
    connect(Toolbar1, &QToolBar::actionTriggered, this, &TableWindow::Toolbar1_ButtonClick);
    connect(DBGrid1, &DataGrid::headClicked, this, &TableWindow::DBGrid1_HeadClick);
    connect(DBGrid1, &DataGrid::rowEntered, this, &TableWindow::DBGrid1_RowEntered);
}

void TableWindow::createToolbar(const QStringList& captions)
{
    for (const QString& caption : captions) {
        QAction* action = Toolbar1->addAction(caption);
        action->setIconText(caption); // a button shows "Tisk...  " whole, dots and blanks
        // Captions may end in dots or blanks; the object name drops the surrounding blanks, but
        // the text keeps them for matching.
        action->setObjectName(caption.trimmed());
    }
    QAction* style = Toolbar1->addAction(QStringLiteral("Vystouplý"));
    style->setData(kStyleKey);
    style->setObjectName(kStyleKey);
}

QAction* TableWindow::button(const QString& captionOrKey) const
{
    for (QAction* action : Toolbar1->actions()) {
        // Matches on the exact text, trailing blanks included, or on the action's data, which only
        // the style button carries.
        if (action->text() == captionOrKey || action->data().toString() == captionOrKey)
            return action;
    }
    return nullptr;
}

void TableWindow::setGridFont(const QFont& font)
{
    DBGrid1->view()->setFont(font);
    // Each row is as tall as a line of the font plus 6 pixels; the columns are then fitted to the
    // new font.
    DBGrid1->view()->verticalHeader()->setDefaultSectionSize(QFontMetrics(font).height() + 6);
    DBGrid1->fitColumns();
}

void TableWindow::setRecordSet(std::shared_ptr<RecordSet> records)
{
    // Drops the old set's connection to followCursor, so only the current set can scroll the grid.
    if (m_records)
        m_records->disconnect(this);
    m_records = std::move(records);
    // The model is reset to the new set before followCursor runs, so showRow points at the new
    // rows.
    DBGrid1->model()->setRecordSet(m_records);
    if (m_records)
        connect(m_records.get(), &RecordSet::repositioned, this, &TableWindow::followCursor);
    followCursor();
}

void TableWindow::followCursor()
{
    // A pending new record has no grid row (the model leaves it out), so the grid is not moved for
    // it.
    if (m_records && m_records->hasCurrent() && !m_records->isNewPending())
        DBGrid1->showRow(m_records->position());
}

void TableWindow::DBGrid1_RowEntered(int row)
{
    // Entering the row the cursor is already on does nothing; a refused move is reported and
    // leaves the cursor where it was.
    if (!m_records || m_records->position() == row)
        return;
    if (!m_records->moveTo(row))
        showError(m_records->lastError(), QStringLiteral("Almarin"));
}

void TableWindow::loadToolbarStyle()
{
    bool number = false;
    const int stored = m_styleKey.read().trimmed().toInt(&number);
    // A stored value that is not a number falls back to the key's default, which is also read as a
    // number.
    m_toolbarStyle = qint16(number ? stored : QString::fromLatin1(m_styleKey.defaultValue).toInt());
    applyToolbarStyle();
}

void TableWindow::applyToolbarStyle()
{
    // Only style 1 is flat (auto-raised buttons); any other number shows raised buttons.
    const bool flat = m_toolbarStyle == 1;
    for (QAction* action : Toolbar1->actions()) {
        if (auto* tool = qobject_cast<QToolButton*>(Toolbar1->widgetForAction(action)))
            tool->setAutoRaise(flat);
    }
    // The caption names the style that the next press switches to.
    QAction* style = button(kStyleKey);
    style->setText(flat ? QStringLiteral("Vystouplý") : QStringLiteral("Plochý"));
    style->setIconText(style->text());
}

void TableWindow::toggleToolbarStyle()
{
    // The toolbar is measured before and after the change, so the dialog's height changes by
    // exactly the toolbar's change.
    const int before = Toolbar1->sizeHint().height();
    m_toolbarStyle = m_toolbarStyle == 1 ? 0 : 1;
    applyToolbarStyle();
    m_styleKey.write(QString::number(m_toolbarStyle));
    // The grid area keeps its size.
    resize(width(), height() - before + Toolbar1->sizeHint().height());
}

void TableWindow::Toolbar1_ButtonClick(QAction* button)
{
    // The style button is recognised by its data; every other button is passed on by its current
    // text.
    if (button->data().toString() == kStyleKey)
        toggleToolbarStyle();
    else
        dispatch(button->text());
}

void TableWindow::DBGrid1_HeadClick(int column)
{
    if (!m_records || column < 0 || column >= m_records->fieldCount())
        return;
    // A nonzero release flag sorts descending and is then set back to 0, so the next click sorts
    // ascending unless the modifier is held again.
    const qint16 descending = DBGrid1->releaseShift();
    const Qt::SortOrder order = descending != 0 ? Qt::DescendingOrder : Qt::AscendingOrder;
    if (descending != 0)
        DBGrid1->setReleaseShift(0);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // What was typed is stored before the rows are read in their new order.
    const bool stored = m_records->update();
    // setRecordSet reconnects the window and resets the model, so the grid shows the sorted set.
    if (stored)
        setRecordSet(m_records->sorted(column, order));
    QApplication::restoreOverrideCursor();
    if (!stored)
        showError(m_records->lastError(), QStringLiteral("Almarin"));
}

void TableWindow::showError(const QString& description, const QString& title)
{
    platform::MessageRequest message;
    message.text = ErrorText(description);
    message.title = title;
    message.icon = platform::MessageIcon::Critical;
    platform::dialogs().message(message);
}

} // namespace almarin
