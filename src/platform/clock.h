#pragma once

#include <QDate>
#include <QDateTime>
#include <memory>

namespace almarin::platform {

// The one source of "today" and "now" in the program, so that tests can stand on any date.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
    // Seconds since local midnight, with a fraction, as the system timer reports it.
    double secondsSinceMidnight() const;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

// A clock that stands still until told to move. With a step set, every reading moves
// it forward by that step, so that waiting loops end in tests.
class FakeClock : public Clock
{
public:
    explicit FakeClock(QDateTime start) : m_now(std::move(start)) {}
    QDateTime now() const override;
    void set(const QDateTime& value) { m_now = value; }
    void advance(qint64 milliseconds) { m_now = m_now.addMSecs(milliseconds); }
    void setStepPerReading(qint64 milliseconds) { m_step = milliseconds; }

private:
    mutable QDateTime m_now;
    qint64 m_step = 0;
};

Clock& clock();
// Installs another clock and returns the one it replaces (tests put it back afterwards).
std::unique_ptr<Clock> setClock(std::unique_ptr<Clock> replacement);

} // namespace almarin::platform
