/*
 * Finds the desktop program that stands in for one of the diary's accessories. On Windows the
 * accessory's Windows name is used as it is. Elsewhere, the text editor first asks xdg-mime for
 * the default text/plain handler, reads the Exec line of that handler's desktop file and resolves
 * the program it names. Failing that, each accessory tries its candidate names on PATH in order. A
 * step that fails gives an empty text rather than an error.
 */
#include "platform/desktopprograms.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>

namespace almarin::platform {

namespace {

// A desktop-database query answers at once; a hung one must not hang the diary.
constexpr int kQueryTimeoutMs = 3000;

// Takes the program part of an Exec value. A quoted first word runs up to its closing quote, and
// an unclosed quote gives empty. Otherwise it is everything before the first space, e.g. gedit %U
// gives gedit.
QString firstExecToken(const QString& exec)
{
    const QString line = exec.trimmed();
    if (line.startsWith(QLatin1Char('"'))) {
        const qsizetype end = line.indexOf(QLatin1Char('"'), 1);
        return end < 0 ? QString() : line.mid(1, end - 1);
    }
    return line.section(QLatin1Char(' '), 0, 0);
}

} // namespace

QString accessoryWindowsName(Accessory accessory)
{
    switch (accessory) {
    case Accessory::Calculator:
        return QStringLiteral("Calc.exe");
    case Accessory::TextEditor:
        return QStringLiteral("Notepad.exe");
    case Accessory::Dialer:
        return QStringLiteral("Dialer.exe");
    }
    return QString();
}

QStringList accessoryCandidates(Accessory accessory)
{
    switch (accessory) {
    case Accessory::Calculator:
        return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                QStringLiteral("galculator"),       QStringLiteral("mate-calc"),
                QStringLiteral("qalculate-gtk"),    QStringLiteral("xcalc")};
    case Accessory::TextEditor:
        return {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"), QStringLiteral("kate"),
                QStringLiteral("mousepad"),          QStringLiteral("pluma"), QStringLiteral("xed")};
    case Accessory::Dialer:
        return {};
    }
    return {};
}

QString accessoryProgram(Accessory accessory)
{
#ifdef Q_OS_WIN
    return accessoryWindowsName(accessory);
#else
    if (accessory == Accessory::TextEditor) {
        if (const QString editor = desktopDefaultTextEditor(); !editor.isEmpty())
            return editor;
    }
    for (const QString& name : accessoryCandidates(accessory)) {
        if (const QString found = QStandardPaths::findExecutable(name); !found.isEmpty())
            return found;
    }
    return QString();
#endif
}

QString desktopEntryProgram(const QString& desktopFilePath)
{
    QFile file(desktopFilePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    bool inEntry = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        // Each group header decides whether the Exec lines after it count, so only an Exec inside
        // the [Desktop Entry] group is taken.
        if (line.startsWith(QLatin1Char('[')))
            inEntry = line == QStringLiteral("[Desktop Entry]");
        else if (inEntry && line.startsWith(QStringLiteral("Exec=")))
            return firstExecToken(line.mid(5));
    }
    return QString();
}

QString desktopDefaultTextEditor()
{
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return QString();
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/plain")});
    // A timeout, a crash or a nonzero exit all count as no answer; the process is killed and
    // waited for before returning.
    if (!process.waitForFinished(kQueryTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        process.kill();
        process.waitForFinished(kQueryTimeoutMs);
        return QString();
    }
    // Only the first id of a semicolon-separated answer is used, and an id holding a slash is
    // refused rather than looked up.
    const QString desktopId =
        QString::fromUtf8(process.readAllStandardOutput()).trimmed().section(QLatin1Char(';'), 0, 0);
    if (desktopId.isEmpty() || desktopId.contains(QLatin1Char('/')))
        return QString();
    const QString entry = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, desktopId);
    if (entry.isEmpty())
        return QString();
    const QString program = desktopEntryProgram(entry);
    if (program.isEmpty())
        return QString();
    // An absolute Exec path is used only if it is executable; a bare name is searched for on PATH.
    if (QFileInfo(program).isAbsolute())
        return QFileInfo(program).isExecutable() ? program : QString();
    return QStandardPaths::findExecutable(program);
}

} // namespace almarin::platform
