#pragma once

#include <QString>
#include <QStringList>

namespace almarin::platform {

// The small programs of the desktop that the diary's menu starts.
enum class Accessory { Calculator, TextEditor, Dialer };

// The program as the Windows command line names it ("Calc.exe").
QString accessoryWindowsName(Accessory accessory);

// The desktop's programs that stand in for an accessory outside Windows, in the order
// they are looked for on PATH. The dialer has none.
QStringList accessoryCandidates(Accessory accessory);

// The program to start for an accessory: on Windows its Windows name; elsewhere the full
// path of the first stand-in found on PATH (for the text editor the desktop's default
// editor comes first), or an empty text when there is none.
QString accessoryProgram(Accessory accessory);

// The full path of the desktop's default program for plain text (xdg-mime and the
// program named by its desktop file), or an empty text when it cannot be told.
QString desktopDefaultTextEditor();

// The program named by a desktop file's Exec line, without its arguments; empty when the
// file has none.
QString desktopEntryProgram(const QString& desktopFilePath);

} // namespace almarin::platform
