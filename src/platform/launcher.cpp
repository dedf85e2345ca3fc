#include "platform/launcher.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace almarin::platform {

QString desktopTarget(const QString& target)
{
#ifdef Q_OS_WIN
    return target;
#else
    if (target.trimmed().isEmpty())
        return QString();
    // A web address stays as it is; everything else is made an absolute path, so that
    // the opener never takes the text for one of its options.
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QStringLiteral("http") || scheme == QStringLiteral("https")))
        return target;
    const QString path = scheme == QStringLiteral("file") && url.isLocalFile() ? url.toLocalFile() : target;
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
#endif
}

Command showInDesktop(const QString& target, WindowStyle style)
{
    const QString shown = desktopTarget(target);
    if (shown.isEmpty())
        return {QString(), {}, style}; // nothing to show: the start fails
#ifdef Q_OS_WIN
    return {QStringLiteral("explorer.exe"), {QStringLiteral("/n,") + shown}, style};
#else
    return {QStringLiteral("xdg-open"), {shown}, style};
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
