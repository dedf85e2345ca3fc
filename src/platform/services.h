#pragma once

#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/printer.h"
#include "platform/systeminfo.h"
#include "platform/windowsystem.h"

#include <memory>

namespace almarin::platform {

// The seams that the windows use. The real ones are installed by default; tests swap
// in scripted ones (see tests/support/fakeplatform.h).
struct Services
{
    std::unique_ptr<Dialogs> dialogs;
    std::unique_ptr<Launcher> launcher;
    std::unique_ptr<Printer> printer;
    std::unique_ptr<SystemInfo> systemInfo;
    std::unique_ptr<WindowSystem> windowSystem;
};

Services& services();
Dialogs& dialogs();
Launcher& launcher();
Printer& printer();
SystemInfo& systemInfo();
WindowSystem& windowSystem();

} // namespace almarin::platform
