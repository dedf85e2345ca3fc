/*
 * Builds the table windows' grid as a caption label over a QTableView bound to a RecordSetModel. A
 * delegate sends every cell change through commitEdit, which uses the window's storeEdit decision
 * when one is set and otherwise writes into the model and stores it. A refused text edit is kept
 * in m_retryIndex and m_retryText. reopenEditor then opens the cell again on a later event-loop
 * pass, and setEditorData puts the typed text back once. An event filter turns right presses,
 * Ctrl+F and Delete into signals and records the modifiers of each mouse release.
 */
#include "tables/datagrid.h"

#include "platform/services.h"
#include "tables/recordsetmodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace almarin {

// Routes the grid's cell edits through its window's decision.
class GridDelegate : public QStyledItemDelegate
{
  public:
    explicit GridDelegate(DataGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        // Only the reopened cell gets the typed text. The stored index is cleared here so that the
        // next edit of that cell starts from the model's value again.
        if (line && m_grid->m_retryIndex.isValid() && m_grid->m_retryIndex == index) {
            line->setText(m_grid->m_retryText);
            m_grid->m_retryIndex = QPersistentModelIndex();
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (!line)
            return;
        // The comparison is against the EditRole text, so entering and leaving an editor without a
        // change never asks the window anything.
        if (line->text() == index.data(Qt::EditRole).toString())
            return; // nothing changed: nothing to ask
        if (!m_grid->commitEdit(index, line->text(), Qt::EditRole))
            m_grid->reopenEditor(index, line->text());
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override
    {
        // Cells without a check box keep the default behaviour.
        if (!(index.flags() & Qt::ItemIsUserCheckable))
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // A left-button release or the Space key toggles a check cell.
        const bool toggle =
            (event->type() == QEvent::MouseButtonRelease &&
             static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) ||
            (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space);
        if (!toggle)
            return event->type() == QEvent::MouseButtonDblClick;
        const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        // The toggle goes through commitEdit like a text edit. A refusal just leaves the box as it
        // was, since there is no editor to reopen.
        m_grid->commitEdit(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        return true;
    }

  private:
    DataGrid* m_grid;
};

qint16 ShiftState(Qt::KeyboardModifiers modifiers)
{
    // Example: Shift+Ctrl gives 1+2 = 3, and all three give 7. Other modifiers add nothing.
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) + (modifiers & Qt::ControlModifier ? 2 : 0) +
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("DBGrid1"));
    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("DBGrid1Caption"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setFrameShape(QFrame::Panel);
    m_caption->setFrameShadow(QFrame::Raised);
    m_caption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_view = new QTableView(this);
    m_view->setObjectName(QStringLiteral("DBGrid1View"));
    m_model = new RecordSetModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new GridDelegate(this));
    m_view->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // Fixed row heights: a view of 100,000 rows never measures them.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's line height plus 6 pixels.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 6);
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The last column takes the leftover width, which is why fitColumns leaves it out.
    m_view->horizontalHeader()->setStretchLastSection(true);
    m_view->horizontalHeader()->setSectionsClickable(true);
    m_view->setWordWrap(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addWidget(m_view, 1);

    // The viewport sees mouse events over the cells, the header viewport sees them over the
    // headings, and the view itself gets the keys.
    m_view->viewport()->installEventFilter(this);
    m_view->horizontalHeader()->viewport()->installEventFilter(this);
    m_view->installEventFilter(this);
    connect(m_view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataGrid::headClicked);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::fitColumns);
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // showRow sets m_showingRow, so moves made by the program do not report
                // rowEntered. The invalid index seen during a model reset is ignored.
                if (!m_showingRow && current.isValid())
                    emit rowEntered(current.row());
            });
}

void DataGrid::showRow(int row)
{
    m_showingRow = true;
    if (row >= 0 && row < m_model->rowCount()) {
        // Keeps the current column. With no current cell the column is -1, and max turns it into
        // 0. A row out of range changes nothing.
        const int column = std::max(0, m_view->currentIndex().column());
        const QModelIndex index = m_model->index(row, column);
        m_view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_view->scrollTo(index);
    }
    m_showingRow = false;
}

void DataGrid::setReadOnly(bool readOnly)
{
    m_view->setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                                     : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                           QAbstractItemView::AnyKeyPressed);
    // Check boxes toggle through editorEvent whatever the edit triggers are, so a read-only grid
    // also needs a storeEdit that refuses every change.
    if (readOnly)
        storeEdit = [](const QModelIndex&, const QVariant&, int) { return false; };
}

void DataGrid::fitColumns()
{
    const QFontMetrics metrics(m_view->font());
    // column + 1 < count skips the stretched last column. Each width is the wider of the heading
    // and "00.00.0000", plus 16. For example, a heading narrower than the date sample gets the
    // sample's width plus 16.
    for (int column = 0; column + 1 < m_model->columnCount(); ++column) {
        const QString heading = m_model->headerData(column, Qt::Horizontal).toString();
        const int sample = metrics.horizontalAdvance(QStringLiteral("00.00.0000"));
        m_view->setColumnWidth(column, std::max(metrics.horizontalAdvance(heading), sample) + 16);
    }
}

bool DataGrid::commitEdit(const QModelIndex& index, const QVariant& value, int role)
{
    // Without storeEdit, store() runs only when setData succeeded.
    return storeEdit ? storeEdit(index, value, role)
                     : m_model->setData(index, value, role) && m_model->store();
}

void DataGrid::reopenEditor(const QModelIndex& index, const QString& typed)
{
    m_retryIndex = index;
    m_retryText = typed;
    const QPersistentModelIndex cell(index);
    // Zero-delay timer with m_view as context: the editor still being closed finishes before
    // edit() opens a new one, and the call is dropped if the view is gone. The persistent index
    // follows the cell when rows move and turns invalid when the row is removed, in which case
    // nothing opens.
    QTimer::singleShot(0, m_view, [this, cell] {
        if (!cell.isValid())
            return;
        m_view->setCurrentIndex(cell);
        m_view->edit(cell);
    });
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    const bool overGrid = watched == m_view->viewport() || watched == m_view->horizontalHeader()->viewport();
    if (overGrid && event->type() == QEvent::MouseButtonRelease) {
        // Every release over the cells or the headings overwrites the value, whichever button was
        // used.
        m_releaseShift = ShiftState(static_cast<QMouseEvent*>(event)->modifiers());
    } else if (overGrid && event->type() == QEvent::MouseButtonPress) {
        auto* press = static_cast<QMouseEvent*>(event);
        // The right press is consumed before the view sees it, so it does not move the current
        // cell.
        if (press->button() == Qt::RightButton) {
            emit popupRequested(press->globalPosition().toPoint());
            return true;
        }
    } else if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only Ctrl alone counts; Ctrl+Shift+F passes on to the view.
        if (key->key() == Qt::Key_F && key->modifiers() == Qt::ControlModifier) {
            emit findRequested();
            return true;
        }
        if (key->key() == Qt::Key_Delete) { // an open editor takes its own keys
            emit deleteRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ShowGridAbout()
{
    platform::MessageRequest about;
    // The grid's name, CR LF, then the version of the Qt library running, from qVersion().
    about.text = QStringLiteral("Mřížka dat Almarin") + QStringLiteral("\r\n") + QStringLiteral("Qt ") +
                 QString::fromLatin1(qVersion());
    about.title = QStringLiteral("About Grid");
    about.icon = platform::MessageIcon::Information;
    platform::dialogs().message(about);
}

} // namespace almarin
