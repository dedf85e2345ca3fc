#pragma once

#include "platform/desktopprograms.h"
#include "platform/launcher.h"

#include <QString>
#include <optional>

namespace almarin {

struct SettingKey;

// Starting other programs from the main window's menus: the companion programs with
// their locate flow, a program of the user's choice, the desktop's accessories, the
// file browser on the data folder, the help and the maker's web pages, and the
// spreadsheet hand-over's command. Every start goes through the program-start seam as a
// program and its arguments; nothing is ever given to a shell.
namespace launches {

// The filter of the dialog that locates a program: applications on Windows, every file
// elsewhere (programs there carry no extension).
QString ProgramFilter();

// The command that starts a stored program path as it is, with no arguments; no command
// when the path cannot name a program on this system (empty, or outside Windows a path
// that is not absolute, so that a bare name is never looked up or read as an option).
std::optional<platform::Command>
StoredProgramCommand(const QString& path, platform::WindowStyle style = platform::WindowStyle::Normal);
// Starts a stored program path; false when it did not start.
bool StartStoredProgram(const QString& path);

// A companion program's menu item: reads its path into `programPath`, starts it, and
// when that fails runs the locate flow. Nothing is shown before the locate dialog.
void StartCompanion(const SettingKey& key, QString& programPath);
// The locate flow: the open-file dialog starts at the row's default path; the chosen
// file is stored under the key and started. Cancel stores nothing; false when nothing
// was started.
bool LocateCompanion(const SettingKey& key, QString& programPath);

// "Další...": a program picked in the open-file dialog, which starts in the data folder.
void StartChosenProgram(const QString& dataFolder);

// An accessory of the desktop; a failure shows nothing.
bool StartAccessory(platform::Accessory accessory);

// The one routine of the file browser, help and web commands: shows a folder, a file or
// a web address in the desktop's own program; false when nothing started.
bool ShowInDesktop(const QString& target, platform::WindowStyle style);

// The help file's name in the data folder ("help.chm" on Windows, the HTML guide
// elsewhere).
QString HelpFileName();
// The help file to open: the data folder's copy, or outside Windows the shipped copy when
// the data folder has none.
QString HelpFilePath(const QString& dataFolder);
// Opens the help; false when nothing started.
bool ShowHelp(const QString& dataFolder);

// The spreadsheet hand-over's command: the spreadsheet program with the diary table as
// its one file argument; a LibreOffice program first gets the table's character set as an
// import filter, so that the Czech text opens readable.
platform::Command SpreadsheetCommand(const QString& program, const QString& tablePath);
// Whether a program path names LibreOffice (localc, libreoffice, soffice, loffice).
bool IsLibreOffice(const QString& program);
// LibreOffice's import filter for a dBASE table of this language-driver byte
// ("dBase:33" for CP1250).
QString LibreOfficeDbaseFilter(quint8 languageDriver);
// The language-driver byte of a dBASE table, or no value when the file cannot be read.
std::optional<quint8> TableLanguageDriver(const QString& tablePath);

} // namespace launches

} // namespace almarin
