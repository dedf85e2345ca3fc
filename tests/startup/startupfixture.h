#pragma once

// Window tests of the start-up: a fake platform whose clock moves on at every reading (so
// that the waits end), a data folder inside the fixture's folder, a recorded end of the
// program, and no window left over afterwards.

#include "app/startup.h"
#include "app/windowregistry.h"
#include "fakeplatform.h"

#include <QTimer>
#include <functional>

namespace almarin::testing {

class StartupTest : public ::testing::Test
{
  protected:
    explicit StartupTest(const QDateTime& now = QDateTime(QDate(2026, 12, 12), QTime(10, 0)))
        : m_platform(now), m_previousDataHome(qgetenv("XDG_DATA_HOME"))
    {
        // The default data folder (and the first tables copied there) stays in the fixture.
        qputenv("XDG_DATA_HOME", m_platform.folder().toUtf8());
        m_platform.clock().setStepPerReading(kClockStepMs);
        m_previousEnd = setEndProgramHandler([this] { ++programEnds; });
    }
    ~StartupTest() override
    {
        WindowRegistry::instance().unloadAll();
        setEndProgramHandler(m_previousEnd);
        if (m_previousDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", m_previousDataHome);
    }

    FakePlatform& platform() { return m_platform; }
    WindowRegistry& registry() { return WindowRegistry::instance(); }

    // Runs `action` at the next round of event processing: inside a modal window's own
    // loop or inside a waiting loop. An action that never ran dies with the test.
    void atNextEvents(std::function<void()> action) { QTimer::singleShot(0, &m_timerContext, std::move(action)); }

    // The clock now (the reading itself moves it on by one step).
    QDateTime clockNow() { return m_platform.clock().now(); }

    static constexpr qint64 kClockStepMs = 100;
    int programEnds = 0;

  private:
    QObject m_timerContext;
    FakePlatform m_platform;
    QByteArray m_previousDataHome;
    std::function<void()> m_previousEnd;
};

} // namespace almarin::testing
