#pragma once

#include <QWidget>

class QAction;
class QMenu;

namespace almarin {

// A window that is never shown: it owns popup menus. Its first menu, "Menu", is the
// record table's popup.
class FMenu : public QWidget
{
    Q_OBJECT

  public:
    explicit FMenu(QWidget* parent = nullptr);

    QMenu* mnuMenu = nullptr;
    QAction* mnuTisk = nullptr;
    QAction* mnuNajít = nullptr;
    QAction* mnuClose = nullptr;
    QAction* mnuAbout = nullptr;

    // Prints the rows of the open record table in their shown order; nothing without one.
    void mnuTisk_Click();
    // The search dialog; above the record table when that is open, as its Ctrl+F does.
    void mnuNajít_Click();
    // Closes the active window of the program.
    void mnuClose_Click();
    void mnuAbout_Click();
};

} // namespace almarin
