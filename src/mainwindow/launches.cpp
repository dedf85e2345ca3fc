/*
 * Builds the commands that start other programs and hands them to the platform launcher. A stored
 * or chosen path passes through StoredProgramCommand before it is started. A companion that fails
 * to start leads to the open-file dialog, and the pick is stored under its setting key before it
 * is started. For the spreadsheet hand-over, one byte of the table's header is read and turned
 * into a LibreOffice import filter, which is placed ahead of the table path.
 */
#include "mainwindow/launches.h"

#include "core/datafolder.h"
#include "core/settingkeys.h"
#include "diary/codepages.h"
#include "platform/services.h"

#include <QFile>
#include <QFileInfo>

namespace almarin::launches {

namespace {

// Where the language-driver byte stands in a dBASE table's header.
constexpr qint64 kLanguageDriverOffset = 29;

// The empty default folder leaves the dialog's starting folder to the platform dialog; only
// StartChosenProgram passes one.
std::optional<QString> AskForProgram(const QString& initialFileName, const QString& initialFolder = QString())
{
    platform::FileRequest request;
    request.filter = ProgramFilter();
    request.initialFileName = initialFileName;
    request.initialFolder = initialFolder;
    return platform::dialogs().openFile(request);
}

} // namespace

QString ProgramFilter()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Aplikace (*.exe) |*.exe| Všechny soubory (*.*)|*.*|");
#else
    return QStringLiteral("Všechny soubory (*)|*|");
#endif
}

std::optional<platform::Command> StoredProgramCommand(const QString& path, platform::WindowStyle style)
{
    if (path.trimmed().isEmpty())
        return std::nullopt;
#ifndef Q_OS_WIN
    if (!QFileInfo(path).isAbsolute())
        return std::nullopt;
#endif
    return platform::Command{path, {}, style};
}

bool StartStoredProgram(const QString& path)
{
    const std::optional<platform::Command> command = StoredProgramCommand(path);
    return command && platform::launcher().start(*command);
}

// The read path is written back to the caller even when starting fails, so the caller holds the
// stored value before the locate flow may replace it.
void StartCompanion(const SettingKey& key, QString& programPath)
{
    programPath = key.read();
    if (!StartStoredProgram(programPath))
        LocateCompanion(key, programPath);
}

// The chosen path reaches programPath before the write, so a failed write still leaves the caller
// with the user's choice, though nothing is started then.
bool LocateCompanion(const SettingKey& key, QString& programPath)
{
    const std::optional<QString> chosen = AskForProgram(ProgramPathDefault(key));
    if (!chosen || chosen->isEmpty())
        return false;
    programPath = *chosen;
    if (!key.write(*chosen))
        return false;
    return StartStoredProgram(*chosen);
}

void StartChosenProgram(const QString& dataFolder)
{
    if (const std::optional<QString> chosen = AskForProgram(QString(), dataFolder))
        StartStoredProgram(*chosen);
}

bool StartAccessory(platform::Accessory accessory)
{
    const QString program = platform::accessoryProgram(accessory);
    if (program.isEmpty())
        return false;
    return platform::launcher().start({program, {}, platform::WindowStyle::Normal});
}

bool ShowInDesktop(const QString& target, platform::WindowStyle style)
{
    return platform::launcher().start(platform::showInDesktop(target, style));
}

QString HelpFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("help.chm");
#else
    return kHelpFileName;
#endif
}

QString HelpFilePath(const QString& dataFolder)
{
    // The data folder's path is returned even when no file exists there, so ShowInDesktop reports
    // the failure.
    const QString inDataFolder = DataFilePath(dataFolder, HelpFileName());
#ifndef Q_OS_WIN
    if (!QFileInfo::exists(inDataFolder)) {
        const QString shipped = ShippedDataFolder();
        if (!shipped.isEmpty() && QFileInfo::exists(DataFilePath(shipped, HelpFileName())))
            return DataFilePath(shipped, HelpFileName());
    }
#endif
    return inDataFolder;
}

bool ShowHelp(const QString& dataFolder)
{
    return ShowInDesktop(HelpFilePath(dataFolder), platform::WindowStyle::Normal);
}

// Backslashes become slashes so that a Windows-style path yields its file name on any system. For
// example, "C:\Programs\LibreOffice\program\soffice.exe" becomes "soffice.exe", then "soffice",
// and "soffice.bin" also becomes "soffice". The comparison ignores case.
bool IsLibreOffice(const QString& program)
{
    QString name =
        QFileInfo(QString(program).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName().toLower();
    if (name.endsWith(QStringLiteral(".exe")))
        name.chop(4);
    if (name.endsWith(QStringLiteral(".bin")))
        name.chop(4);
    return name == QStringLiteral("localc") || name == QStringLiteral("libreoffice") ||
           name == QStringLiteral("soffice") || name == QStringLiteral("loffice") ||
           name == QStringLiteral("scalc");
}

QString LibreOfficeDbaseFilter(quint8 languageDriver)
{
    // LibreOffice names character sets by its own text-encoding numbers.
    int encoding = 33; // Windows-1250
    // Any code page not listed keeps the default of 33.
    switch (codePageForLanguageDriver(languageDriver)) {
    case CodePage::Cp437:
        encoding = 3;
        break;
    case CodePage::Cp850:
        encoding = 4;
        break;
    case CodePage::Cp852:
        encoding = 25;
        break;
    case CodePage::Cp1250:
        encoding = 33;
        break;
    case CodePage::Cp1252:
        encoding = 1;
        break;
    }
    return QStringLiteral("dBase:%1").arg(encoding);
}

std::optional<quint8> TableLanguageDriver(const QString& tablePath)
{
    QFile file(tablePath);
    // A file shorter than the offset still seeks, but getChar then fails and no value is returned.
    if (!file.open(QIODevice::ReadOnly) || !file.seek(kLanguageDriverOffset))
        return std::nullopt;
    char byte = 0;
    if (!file.getChar(&byte))
        return std::nullopt;
    return static_cast<quint8>(byte);
}

platform::Command SpreadsheetCommand(const QString& program, const QString& tablePath)
{
    platform::Command command{program, {}, platform::WindowStyle::Normal};
    if (IsLibreOffice(program)) {
        // A table that cannot be read is handed over as the diary's own CP1250 table.
        const quint8 driver = TableLanguageDriver(tablePath).value_or(0);
        command.arguments << QStringLiteral("--infilter=") + LibreOfficeDbaseFilter(driver);
    }
    // The table path always comes last, after any filter option.
    command.arguments << tablePath;
    return command;
}

} // namespace almarin::launches
