#pragma once

#include <QModelIndex>
#include <QVariant>
#include <QWidget>
#include <functional>

class QLabel;
class QTableView;

namespace almarin {

class RecordSetModel;

// The grid of the table windows: a caption bar over a table view of a record-set
// model. It tells its window what the user did (a heading clicked, a row entered, a
// cell edited, a delete or search key, a right press) and leaves the deciding to it.
class DataGrid : public QWidget
{
    Q_OBJECT

  public:
    explicit DataGrid(QWidget* parent = nullptr);

    QLabel* caption() const { return m_caption; }
    QTableView* view() const { return m_view; }
    RecordSetModel* model() const { return m_model; }

    // Modifier state of the last mouse-button release over the grid, as a sum of
    // 1 Shift, 2 Ctrl, 4 Alt.
    qint16 releaseShift() const { return m_releaseShift; }
    void setReleaseShift(qint16 shift) { m_releaseShift = shift; }

    // Makes `row` the grid's current row without reporting it as the user's move.
    void showRow(int row);
    void setReadOnly(bool readOnly);
    // Column widths from the font and the field widths, never from the rows.
    void fitColumns();

    // Decides a cell edit: true when the value went into the table. When false, the
    // cell is opened again with what was typed.
    std::function<bool(const QModelIndex& index, const QVariant& value, int role)> storeEdit;

  signals:
    void headClicked(int column);
    void rowEntered(int row);
    void deleteRequested();
    void findRequested();
    void popupRequested(const QPoint& globalPos);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    friend class GridDelegate;
    bool commitEdit(const QModelIndex& index, const QVariant& value, int role);
    void reopenEditor(const QModelIndex& index, const QString& typed);

    QLabel* m_caption = nullptr;
    QTableView* m_view = nullptr;
    RecordSetModel* m_model = nullptr;
    qint16 m_releaseShift = 0;
    bool m_showingRow = false;
    QPersistentModelIndex m_retryIndex; // a refused edit: the cell and what was typed
    QString m_retryText;
};

// The grid component's About box.
void ShowGridAbout();

// Modifier keys as a sum of 1 Shift, 2 Ctrl, 4 Alt.
qint16 ShiftState(Qt::KeyboardModifiers modifiers);

} // namespace almarin
