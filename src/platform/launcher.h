#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace almarin::platform {

// How a started program's window first appears: 0 hidden, 1 normal with the focus,
// 2 minimised with the focus. Only Windows honours it; elsewhere the program decides.
enum class WindowStyle { Hidden = 0, Normal = 1, Minimized = 2 };

// A program and its arguments; never a shell command line.
struct Command
{
    QString program;
    QStringList arguments;
    WindowStyle style = WindowStyle::Normal;
};

// The command that shows a folder, a document or a web page in the desktop's file
// browser or default program ("explorer.exe /n,<target>" on Windows, xdg-open elsewhere).
// Outside Windows the target is an http(s) address or an absolute path, never a text
// that the opener could read as an option; an empty target gives a command that fails.
Command showInDesktop(const QString& target, WindowStyle style);
// The target as showInDesktop passes it.
QString desktopTarget(const QString& target);

class Launcher
{
  public:
    virtual ~Launcher() = default;
    // Starts the program detached and brings it to the front; false when it did not start.
    virtual bool start(const Command& command) = 0;
};

class ProcessLauncher : public Launcher
{
  public:
    bool start(const Command& command) override;
};

// Records what was started; answers from `results` (true when it runs out).
class RecordingLauncher : public Launcher
{
  public:
    bool start(const Command& command) override;
    std::vector<Command> started;
    std::vector<bool> results;

  private:
    std::size_t m_answered = 0;
};

} // namespace almarin::platform
