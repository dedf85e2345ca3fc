#pragma once

#include "settings/toolbarhooks.h"

#include <QString>
#include <QStyle>
#include <QWidget>
#include <map>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace almarin {

// The floating toolbar window: one button bar with the everyday commands (new, delete,
// find, close, settings, help), most with a drop-down menu of further commands. The
// buttons and menu items are addressed by their keys ("nový", "Find", "Flat", ...).
//
// Every load places the window at 10, 10 twips with the stored size; activation puts it
// there again and rebuilds the settings button's tool tip; deactivation stores its
// position and size; closing stores its size and clears the main window's menu mark.
class FTool : public QWidget
{
    Q_OBJECT

  public:
    explicit FTool(QWidget* parent = nullptr);

    QToolBar* Toolbar1 = nullptr;

    // The button of a key, its action and its drop-down menu (null when it has none).
    QToolButton* button(const QString& key) const;
    QAction* buttonAction(const QString& key) const;
    QMenu* buttonMenu(const QString& key) const;
    // A drop-down menu item by its key.
    QAction* menuItem(const QString& key) const;

    // 0 raised ("3D"), 1 flat.
    int buttonStyle() const { return m_style; }

    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);

    void Form_Load();
    void Form_Activate();
    void Form_Deactivate();

    // The settings button's tool tip for a stored "NastavFce" value.
    static QString settingsToolTip(const QString& function);

  protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

  private:
    void createButtons();
    void createKeys();
    QAction* addButton(const QString& key, const QString& caption, const QString& toolTip,
                       QStyle::StandardPixmap icon);
    void addMenuItem(const QString& buttonKey, const QString& caption, const QString& itemKey);
    void applyStyle(int style);
    void setStyleAndRefit(int style);
    void moveToCorner();
    void deleteCurrentRecord();
    void runSettingsFunction();
    void openSettings(int tab, toolbarhooks::FontChoice font = toolbarhooks::FontChoice::AsLeft);
    void openSearch(toolbarhooks::SearchScope scope);

    int m_style = 1;
    bool m_closed = false; // closed since the last load: the next showing loads afresh
    std::map<QString, QAction*> m_buttons;
    std::map<QString, QMenu*> m_menus;
    std::map<QString, QAction*> m_items;
};

} // namespace almarin
