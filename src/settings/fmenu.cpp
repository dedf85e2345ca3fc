/*
 * Builds a widget that is never shown and owns the record table's popup menu, with print, find,
 * close and about items each connected to a handler. The handlers look windows up in
 * WindowRegistry when the item is clicked. They act on whatever record table or main window exists
 * then, and do nothing when none is found.
 */
#include "settings/fmenu.h"

#include "app/windowregistry.h"
#include "mainwindow/form7.h"
#include "tables/datagrid.h"
#include "tables/fdata.h"
#include "tables/finddial.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace almarin {

namespace {

// The object name carries the design name, apart from the caption and its & mnemonic.
QAction* addItem(QMenu* menu, const char* name, const QString& caption)
{
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromUtf8(name));
    return action;
}

} // namespace

FMenu::FMenu(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FMenu"));
    setWindowTitle(QStringLiteral("Menu"));
    mnuMenu = new QMenu(QStringLiteral("Menu"), this);
    mnuMenu->setObjectName(QStringLiteral("mnuMenu"));
    mnuTisk = addItem(mnuMenu, "mnuTisk", QStringLiteral("&Tisk..."));
    mnuNajít = addItem(mnuMenu, "mnuNajít", QStringLiteral("&Najít..."));
    mnuMenu->addSeparator();
    mnuClose = addItem(mnuMenu, "mnuClose", QStringLiteral("&Zavřít"));
    mnuMenu->addSeparator();
    mnuAbout = addItem(mnuMenu, "mnuAbout", QStringLiteral("&About"));
    connect(mnuTisk, &QAction::triggered, this, &FMenu::mnuTisk_Click);
    connect(mnuNajít, &QAction::triggered, this, &FMenu::mnuNajít_Click);
    connect(mnuClose, &QAction::triggered, this, &FMenu::mnuClose_Click);
    connect(mnuAbout, &QAction::triggered, this, &FMenu::mnuAbout_Click);
}

void FMenu::mnuTisk_Click()
{
    // A record table that is hidden or not loaded ignores the item.
    if (FData* table = WindowRegistry::instance().find<FData>(); table && table->isVisible())
        table->Tisk_Click();
}

void FMenu::mnuNajít_Click()
{
    Form7* main = WindowRegistry::instance().find<Form7>();
    // Both search dialogs are opened against the main window, so without it the item does nothing.
    if (!main)
        return;
    if (FData* table = WindowRegistry::instance().find<FData>(); table && table->isVisible())
        ShowSearchDialogFromTable(*main);
    else
        ShowSearchDialog(*main);
}

void FMenu::mnuClose_Click()
{
    // A modal dialog is closed before any other window. With neither a modal dialog nor an active
    // window, nothing happens.
    QWidget* active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    if (active)
        active->close();
}

void FMenu::mnuAbout_Click()
{
    ShowGridAbout();
}

} // namespace almarin
