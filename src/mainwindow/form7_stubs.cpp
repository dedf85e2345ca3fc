/*
 * Gives the main window's handlers and queries bodies that do nothing. The queries return empty
 * values: an invalid date, false and an empty string. The Qt event overrides pass each event on to
 * QMainWindow unchanged, so the window keeps Qt's default handling of closing, showing, state
 * changes, filtered events and mouse presses.
 */
#include "mainwindow/form7.h"

namespace almarin {
// A default-constructed QDate, so isValid() is false, and its month() and day() give 0 to any
// caller that reads them.
QDate Form7::selectedDate() const
{
    return {};
}
void Form7::setSelectedDate(const QDate&) {}
// Never finds a record; callers that re-sync after a table window or a print go on as if nothing
// matched.
bool Form7::FindRecordForSelectedDate()
{
    return false;
}
void Form7::Timer1_Timer() {}
void Form7::Timer2_Timer() {}
void Form7::Form_Load() {}
void Form7::Form_Activate() {}
void Form7::Command1_Click() {}
void Form7::Command2_Click() {}
void Form7::Command3_Click() {}
void Form7::Command4_Click() {}
void Form7::Command5_Click() {}
void Form7::Command6_Click() {}
void Form7::Check1_Click() {}
void Form7::Check3_Click() {}
void Form7::Slider1_Scroll() {}
void Form7::MonthItem_Click(int) {}
void Form7::Nahoru_Click() {}
void Form7::Dolu_Click() {}
void Form7::Data1_Reposition() {}
void Form7::mnuStatistika_Click() {}
void Form7::mnuVzdy_Click() {}
void Form7::mnuVzdyN_Click() {}
void Form7::mnuDoRohu_Click() {}
void Form7::mnuNeptat_Click() {}
void Form7::StartMin_Click() {}
void Form7::mnuVycentrovat_Click() {}
void Form7::Min_Click() {}
void Form7::Zobtool_Click() {}
void Form7::Stř_Click() {}
void Form7::mnuStavovy_Click() {}
void Form7::mnuHodiny_Click() {}
void Form7::mnuPozadi_Click() {}
void Form7::mnuObrazek_Click() {}
void Form7::mnuObrazek2_Click() {}
void Form7::mnuOrvanel_Click() {}
void Form7::mnuUpdate_Click() {}
void Form7::StatusBar1_PanelClick(int) {}
void Form7::StatusBar1_PanelDblClick(int) {}
QString Form7::statisticsText() const
{
    return {};
}
// Forwarding keeps the base class's default closing behaviour.
void Form7::closeEvent(QCloseEvent* e)
{
    QMainWindow::closeEvent(e);
}
void Form7::changeEvent(QEvent* e)
{
    QMainWindow::changeEvent(e);
}
bool Form7::event(QEvent* e)
{
    return QMainWindow::event(e);
}
bool Form7::eventFilter(QObject* o, QEvent* e)
{
    return QMainWindow::eventFilter(o, e);
}
void Form7::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
}
void Form7::mousePressEvent(QMouseEvent* e)
{
    QMainWindow::mousePressEvent(e);
}
} // namespace almarin
