#pragma once

#include "core/settingkeys.h"

#include <QDialog>
#include <memory>

class QAction;
class QToolBar;

namespace almarin {

class DataGrid;
class RecordSet;

// What the two table windows share: the toolbar with its raised or flat style, the grid
// over a record set, sorting by a heading, and the grid's row following the set's cursor.
class TableWindow : public QDialog
{
    Q_OBJECT

  public:
    QToolBar* Toolbar1 = nullptr;
    DataGrid* DBGrid1 = nullptr;

    std::shared_ptr<RecordSet> recordSet() const { return m_records; }
    // The toolbar button with this caption (or, for the style button, key "Tool").
    QAction* button(const QString& captionOrKey) const;
    qint16 toolbarStyle() const { return m_toolbarStyle; }
    // The grid takes this font (the main window's frame font).
    void setGridFont(const QFont& font);

    // Sorts by the column, descending when the grid's last release carried a modifier.
    void DBGrid1_HeadClick(int column);

  protected:
    TableWindow(const SettingKey& styleKey, QWidget* parent);
    // Buttons in order; the last one is the style button (key "Tool").
    void createToolbar(const QStringList& captions);
    void setRecordSet(std::shared_ptr<RecordSet> records);
    // The style read from the store; a value that is no number counts as the default.
    void loadToolbarStyle();
    void Toolbar1_ButtonClick(QAction* button);
    virtual void dispatch(const QString& caption) = 0;
    void showError(const QString& description, const QString& title);
    void followCursor();

  private:
    void applyToolbarStyle();
    void toggleToolbarStyle();
    void DBGrid1_RowEntered(int row);

    const SettingKey& m_styleKey;
    qint16 m_toolbarStyle = 1;
    std::shared_ptr<RecordSet> m_records;
};

} // namespace almarin
