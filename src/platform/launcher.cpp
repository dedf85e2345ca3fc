#include "platform/launcher.h"

#include <QProcess>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace almarin::platform {

Command showInDesktop(const QString& target, WindowStyle style)
{
#ifdef Q_OS_WIN
    return {QStringLiteral("explorer.exe"), {QStringLiteral("/n,") + target}, style};
#else
    return {QStringLiteral("xdg-open"), {target}, style};
#endif
}

bool ProcessLauncher::start(const Command& command)
{
    if (command.program.trimmed().isEmpty())
        return false;
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
#ifdef Q_OS_WIN
    const WORD show = command.style == WindowStyle::Hidden      ? SW_HIDE
                      : command.style == WindowStyle::Minimized ? SW_SHOWMINIMIZED
                                                                : SW_SHOWNORMAL;
    process.setCreateProcessArgumentsModifier([show](QProcess::CreateProcessArguments* arguments) {
        arguments->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        arguments->startupInfo->wShowWindow = show;
    });
#endif
    // The program runs on its own; startDetached reports whether it could be executed.
    return process.startDetached();
}

bool RecordingLauncher::start(const Command& command)
{
    started.push_back(command);
    const bool result = m_answered < results.size() ? results[m_answered] : true;
    ++m_answered;
    return result;
}

} // namespace almarin::platform
