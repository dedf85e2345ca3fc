/*
 * Keeps one process-wide set of platform seams, filled with the real implementations on the first
 * call to services(). Each accessor reads its slot through installed(), so whatever object a slot
 * holds is what callers get.
 */
#include "platform/services.h"

namespace almarin::platform {

namespace {

// Puts a fresh Real into an empty slot before returning a reference, which stays valid only while
// the slot keeps that object.
template <class Seam, class Real> Seam& installed(std::unique_ptr<Seam>& slot)
{
    if (!slot)
        slot = std::make_unique<Real>();
    return *slot;
}

} // namespace

Services& services()
{
    // Services holds only unique_ptrs, so the filled local is moved into this static.
    static Services instance = [] {
        Services real;
        real.dialogs = std::make_unique<WidgetDialogs>();
        real.launcher = std::make_unique<ProcessLauncher>();
        real.printer = std::make_unique<SystemPrinter>();
        real.systemInfo = std::make_unique<RegistrySystemInfo>();
        real.windowSystem = std::make_unique<QtWindowSystem>();
        return real;
    }();
    return instance;
}

// A slot that a test has emptied gets the real implementation back when next asked for.
Dialogs& dialogs()
{
    return installed<Dialogs, WidgetDialogs>(services().dialogs);
}

Launcher& launcher()
{
    return installed<Launcher, ProcessLauncher>(services().launcher);
}

Printer& printer()
{
    return installed<Printer, SystemPrinter>(services().printer);
}

SystemInfo& systemInfo()
{
    return installed<SystemInfo, RegistrySystemInfo>(services().systemInfo);
}

WindowSystem& windowSystem()
{
    return installed<WindowSystem, QtWindowSystem>(services().windowSystem);
}

} // namespace almarin::platform
