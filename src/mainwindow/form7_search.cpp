// The search dialog and the week calendar, opened from the main window's menus.

#include "mainwindow/form7.h"

#include "tables/finddial.h"
#include "week/ftyden.h"

#include <QAction>

namespace almarin {

void Form7::connectSearchAndWeek()
{
    connect(Hledat, &QAction::triggered, this, &Form7::Hledat_Click);
    connect(mnuWeek, &QAction::triggered, this, &Form7::mnuWeek_Click);
}

void Form7::Hledat_Click()
{
    ShowSearchDialog(*this);
}

void Form7::mnuWeek_Click()
{
    ShowWeekWindow(*this);
}

} // namespace almarin
