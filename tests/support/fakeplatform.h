/*
 * Swaps each service in the global platform registry, and the clock, for a fake when constructed,
 * keeps the replaced objects in its own members, and swaps them back when destroyed, so a test
 * sees the fakes only while the fixture lives. The typed accessors read the registry at the moment
 * of the call and cast to the fake type, so they assume nothing else has replaced that service in
 * between. The temporary folder holds the settings file and whatever the printer writes.
 */
#pragma once

// A fixture for window tests: scripted dialogs, a recording launcher, a PDF printer, a
// fixed clock, a fixed screen and a settings store in a temporary file, all put back
// afterwards.

#include "core/settingsstore.h"
#include "platform/clock.h"
#include "platform/services.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace almarin::testing {

class FakePlatform
{
  public:
    // m_dir is declared first, so its folder already exists when the printer and the settings file
    // are pointed at it.
    explicit FakePlatform(const QDateTime& now = QDateTime(QDate(2026, 12, 12), QTime(10, 0)))
    {
        auto& s = platform::services();
        m_dialogs = std::exchange(s.dialogs, std::make_unique<platform::ScriptedDialogs>());
        m_launcher = std::exchange(s.launcher, std::make_unique<platform::RecordingLauncher>());
        m_printer = std::exchange(s.printer, std::make_unique<platform::PdfPrinter>(m_dir.path()));
        m_systemInfo = std::exchange(s.systemInfo, std::make_unique<platform::FixedSystemInfo>(std::nullopt));
        m_windowSystem = std::exchange(s.windowSystem, std::make_unique<platform::FixedWindowSystem>());
        m_clock = platform::setClock(std::make_unique<platform::FakeClock>(now));
        useSettingsFile(m_dir.filePath(QStringLiteral("settings.ini")));
    }
    // The settings store leaves the temporary file first; the folder itself goes only after this
    // body, when m_dir is destroyed last of the members. Assigning the saved services back
    // destroys the fakes they replace.
    ~FakePlatform()
    {
        useSettingsFile(QString());
        platform::setClock(std::move(m_clock));
        auto& s = platform::services();
        s.dialogs = std::move(m_dialogs);
        s.launcher = std::move(m_launcher);
        s.printer = std::move(m_printer);
        s.systemInfo = std::move(m_systemInfo);
        s.windowSystem = std::move(m_windowSystem);
    }
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    platform::ScriptedDialogs& dialogs()
    {
        return static_cast<platform::ScriptedDialogs&>(platform::dialogs());
    }
    platform::RecordingLauncher& launcher()
    {
        return static_cast<platform::RecordingLauncher&>(platform::launcher());
    }
    platform::PdfPrinter& printer() { return static_cast<platform::PdfPrinter&>(platform::printer()); }
    platform::FixedWindowSystem& windowSystem()
    {
        return static_cast<platform::FixedWindowSystem&>(platform::windowSystem());
    }
    platform::FakeClock& clock() { return static_cast<platform::FakeClock&>(platform::clock()); }
    // A folder that lives as long as the fixture, for tables, pictures and PDF files.
    QString folder() const { return m_dir.path(); }
    // Replaces only the current system-info fake; the object saved at construction is still what
    // the destructor puts back.
    void setSystemInfo(std::optional<QString> path)
    {
        platform::services().systemInfo = std::make_unique<platform::FixedSystemInfo>(std::move(path));
    }

  private:
    QTemporaryDir m_dir;
    std::unique_ptr<platform::Dialogs> m_dialogs;
    std::unique_ptr<platform::Launcher> m_launcher;
    std::unique_ptr<platform::Printer> m_printer;
    std::unique_ptr<platform::SystemInfo> m_systemInfo;
    std::unique_ptr<platform::WindowSystem> m_windowSystem;
    std::unique_ptr<platform::Clock> m_clock;
};

} // namespace almarin::testing
