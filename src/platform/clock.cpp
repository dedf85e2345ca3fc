/*
 * Holds the one process-wide clock; it is the system clock until setClock swaps in another and
 * hands back the old one.
 */
#include "platform/clock.h"

namespace almarin::platform {

double Clock::secondsSinceMidnight() const
{
    return now().time().msecsSinceStartOfDay() / 1000.0;
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

QDateTime FakeClock::now() const
{
    // The reading is taken before stepping, so the first call returns the start time itself.
    const QDateTime reading = m_now;
    m_now = m_now.addMSecs(m_step);
    return reading;
}

namespace {
std::unique_ptr<Clock>& installedClock()
{
    static std::unique_ptr<Clock> instance = std::make_unique<SystemClock>();
    return instance;
}
} // namespace

Clock& clock()
{
    return *installedClock();
}

std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> replacement)
{
    installedClock().swap(replacement);
    return replacement;
}

} // namespace almarin::platform
