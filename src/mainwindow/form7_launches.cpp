// The main window as a launcher: the rows of the menu "&Orvanel", their locate flows, the
// help, and the hand-over of the diary table to a spreadsheet program.

#include "mainwindow/form7.h"

#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "diary/recordset.h"
#include "mainwindow/datacontrol.h"
#include "mainwindow/launches.h"
#include "platform/services.h"

#include <QAction>
#include <QFileInfo>

namespace almarin {

void Form7::connectLaunchMenus()
{
    // Each menu action is paired with its handler; every call of this method adds one more
    // connection per action, so a second call would run each handler twice per trigger.
    const std::pair<QAction*, void (Form7::*)()> items[] = {
        {mnuCyferon, &Form7::mnuCyferon_Click},       {mnuVelunka, &Form7::mnuVelunka_Click},
        {mnuLhutomerap, &Form7::mnuLhutomerap_Click}, {mnuMerinka, &Form7::mnuMerinka_Click},
        {mnuListara, &Form7::mnuListara_Click},       {mnuSmenar, &Form7::mnuSmenar_Click},
        {mnuDalsi, &Form7::mnuDalsi_Click},           {mnuTelefon, &Form7::mnuTelefon_Click},
        {mnuNotepad, &Form7::mnuNotepad_Click},       {mnuCalc, &Form7::mnuCalc_Click},
        {mnuExcel, &Form7::mnuExcel_Click},           {mnuWeb, &Form7::mnuWeb_Click},
        {mnuNapoveda, &Form7::mnuNapoveda_Click},     {mnuExport, &Form7::mnuExport_Click},
    };
    for (const auto& [item, handler] : items)
        connect(item, &QAction::triggered, this, handler);
}

void Form7::mnuCyferon_Click()
{
    // The six companion items differ only in the setting key that holds the program's path;
    // programPath is passed along with it.
    launches::StartCompanion(keys::CyferonPath, programPath);
}

void Form7::mnuVelunka_Click()
{
    launches::StartCompanion(keys::VelunkaPath, programPath);
}

void Form7::mnuLhutomerap_Click()
{
    launches::StartCompanion(keys::LhutomerPath, programPath);
}

void Form7::mnuMerinka_Click()
{
    launches::StartCompanion(keys::MerinkaPath, programPath);
}

void Form7::mnuListara_Click()
{
    launches::StartCompanion(keys::ListaraPath, programPath);
}

void Form7::mnuSmenar_Click()
{
    launches::StartCompanion(keys::SmenarPath, programPath);
}

void Form7::SemCyferon()
{
    // The locate flows use the same keys as the start items above, so a path located here is the
    // one the matching start item reads.
    launches::LocateCompanion(keys::CyferonPath, programPath);
}

void Form7::SemVelunka()
{
    launches::LocateCompanion(keys::VelunkaPath, programPath);
}

void Form7::SemLhutomer()
{
    launches::LocateCompanion(keys::LhutomerPath, programPath);
}

void Form7::SemMerinka()
{
    launches::LocateCompanion(keys::MerinkaPath, programPath);
}

void Form7::SemListara()
{
    launches::LocateCompanion(keys::ListaraPath, programPath);
}

void Form7::SemSmenar()
{
    launches::LocateCompanion(keys::SmenarPath, programPath);
}

void Form7::mnuDalsi_Click()
{
    // The other-program item starts from the diary's data folder.
    launches::StartChosenProgram(DataFolder());
}

void Form7::mnuTelefon_Click()
{
    launches::StartAccessory(platform::Accessory::Dialer);
}

void Form7::mnuNotepad_Click()
{
    launches::StartAccessory(platform::Accessory::TextEditor);
}

void Form7::mnuCalc_Click()
{
    launches::StartAccessory(platform::Accessory::Calculator);
}

void Form7::mnuWeb_Click()
{
    launches::ShowInDesktop(DataFolder(), platform::WindowStyle::Normal);
}

void Form7::mnuNapoveda_Click()
{
    launches::ShowHelp(DataFolder());
}

void Form7::mnuExcel_Click()
{
    // The pending edit goes into the table before anyone else reads it; when it cannot be
    // stored the user has been told and nothing starts.
    if (!storePendingRecord())
        return;
    // The stored spreadsheet path replaces programPath on every click; when no command can be
    // built from it or the launch fails, SemExcel asks the user for the program.
    programPath = keys::ExcelPath.read();
    if (!handOverToSpreadsheet(programPath))
        SemExcel();
}

void Form7::mnuExport_Click()
{
    // Export is the same hand-over as the spreadsheet item, pending-record store included.
    mnuExcel_Click();
}

void Form7::SemExcel()
{
    platform::FileRequest request;
    request.filter = launches::ProgramFilter();
    request.initialFileName = ProgramPathDefault(keys::ExcelPath);
    const std::optional<QString> chosen = platform::dialogs().openFile(request);
    // A cancelled dialog or an empty name ends the flow with nothing stored.
    if (!chosen || chosen->isEmpty())
        return;
    programPath = *chosen;
    // The chosen path is written first; the pending record is stored again before the hand-over,
    // and a failure of either stops it.
    if (!keys::ExcelPath.write(programPath) || !storePendingRecord())
        return;
    // A failed hand-over here opens no further dialog, so the choice cannot loop.
    handOverToSpreadsheet(programPath);
}

QString Form7::handedOverTablePath() const
{
    // The table this window has open, not a folder read afresh from the settings.
    if (const std::shared_ptr<RecordSet> records = recordSet())
        return records->path();
    // With no record set open, the data control's own table path is handed over.
    return Data1->tablePath();
}

bool Form7::handOverToSpreadsheet(const QString& program)
{
    if (!launches::StoredProgramCommand(program))
        return false;
    const QString table = handedOverTablePath();
    if (!platform::launcher().start(launches::SpreadsheetCommand(program, table)))
        return false;
    // The flag makes closeEvent ask the spreadsheet question when asking before exit is on;
    // closeEvent resets it to 0.
    spreadsheetHandOver = 1;
    // Should the user keep the diary open, what the spreadsheet saves is taken in later.
    m_handedOverStamp = QFileInfo(table).lastModified();
    repaint();
    // True is returned even if closeEvent refuses the close and the window stays.
    close();
    return true;
}

void Form7::takeInSpreadsheetEdits()
{
    // Without a hand-over no stamp exists and nothing is read.
    if (!m_handedOverStamp)
        return;
    const std::shared_ptr<RecordSet> records = recordSet();
    if (!records)
        return;
    const QDateTime modified = QFileInfo(records->path()).lastModified();
    // An unchanged modification time means the spreadsheet saved nothing new; storing the new
    // stamp means each save is taken in once, then the table is read again and the selected date's
    // record found anew.
    if (modified == *m_handedOverStamp)
        return;
    m_handedOverStamp = modified;
    records->requery();
    FindRecordForSelectedDate();
}

} // namespace almarin
