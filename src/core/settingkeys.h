#pragma once

#include <QString>
#include <QtGlobal>

namespace almarin {

// One stored setting: its section, its key and the default its reader supplies.
// Where two readers of one key supply different defaults, both keys are named below,
// side by side.
struct SettingKey
{
    const char* section;
    const char* key;
    const char* defaultValue;

    QString read() const;                       // GetSetting with this default
    QString readOr(const QString& other) const; // the same key with another default
    bool write(const QString& value) const;
    bool remove() const;
};

namespace sections {
inline constexpr const char* Path = "Path";
inline constexpr const char* Calendar = "Kalendář";
inline constexpr const char* Color = "Color";
inline constexpr const char* Icon = "Icon";
inline constexpr const char* ToolBar = "ToolBar";
inline constexpr const char* Find = "Find";
} // namespace sections

namespace keys {
// Section "Path".
inline constexpr SettingKey DataFolder{sections::Path, "Zaznamy", "C:\\Program Files\\Orvanel\\Tessel"};
inline constexpr SettingKey DataFolderInPathsDialog{sections::Path, "Zaznamy", "C:\\Program Files\\Orvanel\\Tessel\\"};
#ifdef Q_OS_WIN
inline constexpr SettingKey Picture{sections::Path, "Picture", "C:\\Windows\\Instalační program.bmp"};
#else
// That picture only exists on Windows; elsewhere the window starts without one.
inline constexpr SettingKey Picture{sections::Path, "Picture", ""};
#endif
inline constexpr SettingKey CyferonPath{sections::Path, "CyferonPath", "C:\\Program Files\\Orvanel\\Cyferon\\cyferon.exe"};
inline constexpr SettingKey VelunkaPath{sections::Path, "VelunkaPath", "C:\\Program Files\\Orvanel\\Velunka\\Velunka.exe"};
inline constexpr SettingKey LhutomerPath{sections::Path, "LhutomerPath", "C:\\Program Files\\Orvanel\\Lhutomer\\Lhutomer.exe"};
inline constexpr SettingKey MerinkaPath{sections::Path, "MerinkaPath", "C:\\Program Files\\Orvanel\\Merinka\\Merinka.exe"};
inline constexpr SettingKey ListaraPath{sections::Path, "ListaraPath", "C:\\Program Files\\Orvanel\\Listara\\Listara.exe"};
inline constexpr SettingKey SmenarPath{sections::Path, "SmenarPath", "C:\\Program Files\\Orvanel\\Smenar\\Smenar.exe"};
inline constexpr SettingKey ExcelPath{sections::Path, "ExcelPath", "C:\\Program Files\\Microsoft Office\\Office\\Excel.exe"};
inline constexpr SettingKey FirstStart{sections::Path, "DValue", "True"};
inline constexpr SettingKey MainTop{sections::Path, "MeTop", "100"};
inline constexpr SettingKey MainLeft{sections::Path, "MeLeft", "100"};
inline constexpr SettingKey StartMinimized{sections::Path, "StartMin", "False"};
inline constexpr SettingKey AlwaysOnTop{sections::Path, "Nahoře", "False"};
inline constexpr SettingKey AskBeforeExit{sections::Path, "Dotaz", "1"};
inline constexpr SettingKey DontAskCorner{sections::Path, "Neptat", "False"};
inline constexpr SettingKey Corner{sections::Path, "NeptatRoh", "LH"};
inline constexpr SettingKey StatusBarShown{sections::Path, "StavRadek", "True"};
inline constexpr SettingKey StatusTime{sections::Path, "StatusTime", "h.mm.ss"};
inline constexpr SettingKey DateFormat{sections::Path, "Datum", "dddd - d.mmmm yyyy"};           // main window
inline constexpr SettingKey DateFormatInSettings{sections::Path, "Datum", "d.m.yy"};            // settings dialog
inline constexpr SettingKey ToolBarStyle{sections::Path, "ToolBarStyle", "1"};
inline constexpr SettingKey LastUser{sections::Path, "User", "Deník"};                          // search, toolbar
inline constexpr SettingKey LastUserInSignIn{sections::Path, "User", "User"};                   // sign-in window
inline constexpr SettingKey ShowSignIn{sections::Path, "Showlog", "False"};
inline constexpr SettingKey SignInMenuChecked{sections::Path, "Uhu", "False"};
inline constexpr SettingKey SignInMenuCheckedAtStart{sections::Path, "uhu", "False"};           // same key, read in lower case
// The day (ISO) whose failed diary backup was last reported, so that it is reported once a day.
inline constexpr SettingKey BackupFailureReported{sections::Path, "ZalohaChyba", ""};

// Section "Kalendář".
inline constexpr SettingKey FirstDayOfWeek{sections::Calendar, "PrvníDen", "2"};
inline constexpr SettingKey DayNameLength{sections::Calendar, "FormátDne", "1"};
inline constexpr SettingKey CellEffect{sections::Calendar, "TypKalendáře", "0"};
inline constexpr SettingKey MonthNameLength{sections::Calendar, "FormátMěsíce", "2"};
inline constexpr SettingKey ShowDayNames{sections::Calendar, "ShowDays", "1"};
inline constexpr SettingKey ShowTitle{sections::Calendar, "ShowTitle", "1"};
inline constexpr SettingKey BackColor{sections::Calendar, "BackColor", "-2147483633"};          // button face
inline constexpr SettingKey ShowDateInTitle{sections::Calendar, "ShowDateT", "1"};
inline constexpr SettingKey ShowClock{sections::Calendar, "ShowTimeT", "1"};
inline constexpr SettingKey ShowSplash{sections::Calendar, "ShowUvodT", "1"};
inline constexpr SettingKey DiaryBold{sections::Calendar, "Bold", "False"};
inline constexpr SettingKey DiaryItalic{sections::Calendar, "Italic", "False"};
inline constexpr SettingKey DiaryUnderline{sections::Calendar, "Podtržené", "False"};
inline constexpr SettingKey DiaryFont{sections::Calendar, "Font", "MS Sans Serif"};
inline constexpr SettingKey DiarySize{sections::Calendar, "Size", "8"};
inline constexpr SettingKey OtherBold{sections::Calendar, "Bold2", "False"};
inline constexpr SettingKey OtherItalic{sections::Calendar, "Kurziva2", "False"};
inline constexpr SettingKey OtherUnderline{sections::Calendar, "Podtržené2", "False"};
inline constexpr SettingKey OtherFont{sections::Calendar, "Font2", "MS Sans Serif"};
inline constexpr SettingKey OtherSize{sections::Calendar, "Size2", "8"};

// Section "Color".
inline constexpr SettingKey DiaryTextColour{sections::Color, "EditText", "-2147483630"};       // button text
inline constexpr SettingKey OtherTextColour{sections::Color, "Text", "-2147483630"};

// Section "Icon".
inline constexpr SettingKey MainIcon{sections::Icon, "Almarin", "8"};
inline constexpr SettingKey DiaryImage{sections::Icon, "Deník", "8"};
inline constexpr SettingKey SettingsIcon{sections::Icon, "Setting", "8"};

// Section "ToolBar".
inline constexpr SettingKey ToolBarShown{sections::ToolBar, "Show", "1"};
inline constexpr SettingKey ToolBarSettingsButton{sections::ToolBar, "NastavFce", "FSet"};
inline constexpr SettingKey ToolBarTop{sections::ToolBar, "Top", ""};
inline constexpr SettingKey ToolBarLeft{sections::ToolBar, "Left", ""};
inline constexpr SettingKey ToolBarHeight{sections::ToolBar, "Hight", ""};  // default: the window's own height
inline constexpr SettingKey ToolBarWidth{sections::ToolBar, "Width", ""};   // default: the window's own width
inline constexpr SettingKey RecordTableBarStyle{sections::ToolBar, "Table", "1"};
inline constexpr SettingKey NameDayTableBarStyle{sections::ToolBar, "TableS", "1"};

// Section "Find".
inline constexpr SettingKey FindMatchCase{sections::Find, "Velka/mala", "0"};

} // namespace keys

// The default path of a program setting (a companion program or the spreadsheet) on
// this platform: the stored Windows default on Windows; elsewhere the companion's place
// under /opt/Orvanel and the desktop's spreadsheet program. Empty for other keys.
QString ProgramPathDefault(const SettingKey& setting);
// The companion program's name ("Cyferon") of its path setting; empty for other keys.
QString CompanionProgramName(const SettingKey& setting);

} // namespace almarin
