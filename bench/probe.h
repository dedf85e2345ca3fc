#pragma once

// What the start-up programs and the driver share: the moment a window's first frame is
// on the screen, and the process's clocks, CPU time and memory. Qt alone, so that the
// bare yardstick window links nothing of the program.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <ctime>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace almarin::bench {

// Nanoseconds on the system-wide monotonic clock: a value taken in one process can be
// compared with a value taken in another.
inline qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Milliseconds since this process was started by the kernel (10 ms steps: the start
// time is kept in clock ticks).
inline double msSinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray line = stat.readAll();
    // The command name may hold blanks and parentheses; the fields follow the last ')'.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return -1;
    const double startTicks = fields.at(19).toDouble(); // field 22 of the whole line
    timespec boot{};
    clock_gettime(CLOCK_BOOTTIME, &boot);
    const double bootMs = boot.tv_sec * 1000.0 + boot.tv_nsec / 1e6;
    return bootMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when absent.
inline qint64 statusKb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = QByteArray(name) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
}

// User and system CPU time of the whole process (every thread), in seconds.
struct CpuTimes
{
    double user = 0;
    double system = 0;
    double total() const { return user + system; }
};

inline CpuTimes processCpuTimes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return {seconds(usage.ru_utime), seconds(usage.ru_stime)};
}

// Watches the whole application for one window, whoever creates it: `showing` is called
// when it is first shown (it exists then, nothing painted yet) and `shown` once, right
// after its first expose has been handled: by then the window has painted its first
// frame and handed it to the window system.
class FirstFrameProbe : public QObject
{
  public:
    FirstFrameProbe(std::function<QWidget*()> target, std::function<void()> showing,
                    std::function<void()> shown)
        : m_target(std::move(target)), m_showing(std::move(showing)), m_shown(std::move(shown))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (m_fired || (event->type() != QEvent::Show && event->type() != QEvent::Expose))
            return false;
        QWidget* target = m_target();
        if (!target)
            return false;
        if (event->type() == QEvent::Show && watched == target && !m_showSeen) {
            m_showSeen = true;
            if (m_showing)
                m_showing();
        }
        if (event->type() == QEvent::Expose && watched == target->windowHandle() &&
            target->windowHandle()->isExposed()) {
            m_fired = true;
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued: it runs once the expose (and the paint and flush it triggers) is done.
            QMetaObject::invokeMethod(
                this, [this] { m_shown(); }, Qt::QueuedConnection);
        }
        return false;
    }

  private:
    std::function<QWidget*()> m_target;
    std::function<void()> m_showing;
    std::function<void()> m_shown;
    bool m_showSeen = false;
    bool m_fired = false;
};

// What the program's main() does first: a desk without a chosen language (the "C"
// locale) gets Czech day and month names. Both start-up programs do it.
inline void useCzechOnBareDesk()
{
    if (QLocale::system().language() == QLocale::C)
        QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
}

// The moments of a start-up, on the monotonic clock.
struct StartMoments
{
    qint64 mainEntered = 0;   // main() begins
    qint64 appCreated = 0;    // the application object exists
    qint64 windowCreated = 0; // the window exists and is being shown, nothing painted yet
};

// The line a start-up program prints once its window is shown; the driver reads it.
inline void printShownLine(const StartMoments& moments)
{
    std::printf("shown_ns=%lld main_ns=%lld app_ns=%lld created_ns=%lld since_start_ms=%.1f rss_kb=%lld "
                "hwm_kb=%lld\n",
                static_cast<long long>(monotonicNs()), static_cast<long long>(moments.mainEntered),
                static_cast<long long>(moments.appCreated), static_cast<long long>(moments.windowCreated),
                msSinceProcessStart(), static_cast<long long>(statusKb("VmRSS")),
                static_cast<long long>(statusKb("VmHWM")));
    std::fflush(stdout);
}

// CPU time and wake-ups of the whole process over a stretch of wall time.
class IdleMeter
{
  public:
    void start()
    {
        m_cpu = processCpuTimes();
        m_wall = monotonicNs();
        m_switches = voluntarySwitches();
    }
    void print() const
    {
        const double wall = double(monotonicNs() - m_wall) / 1e9;
        const CpuTimes now = processCpuTimes();
        const double cpu = now.total() - m_cpu.total();
        std::printf(
            "idle_wall_s=%.3f idle_cpu_s=%.4f idle_user_s=%.4f idle_system_s=%.4f idle_cpu_percent=%.4f "
            "wakeups_per_s=%.2f\n",
            wall, cpu, now.user - m_cpu.user, now.system - m_cpu.system, wall > 0 ? 100.0 * cpu / wall : 0.0,
            wall > 0 ? double(voluntarySwitches() - m_switches) / wall : 0.0);
        std::fflush(stdout);
    }

  private:
    static long voluntarySwitches()
    {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        return usage.ru_nvcsw;
    }
    CpuTimes m_cpu;
    qint64 m_wall = 0;
    long m_switches = 0;
};

// What a start program does once its window's first frame is out: print the start line,
// then end, or idle from a little later on (the first moments after showing, with their
// one-off work, are not idling) and print the idle figures.
inline void afterFirstFrame(QCoreApplication& app, const StartMoments& moments, IdleMeter& idle,
                            double settleSeconds, double idleSeconds)
{
    printShownLine(moments);
    if (idleSeconds <= 0) {
        QCoreApplication::exit(0);
        return;
    }
    QTimer::singleShot(qRound(settleSeconds * 1000), &app, [&app, &idle, idleSeconds] {
        idle.start();
        QTimer::singleShot(qRound(idleSeconds * 1000), &app, [&idle] {
            idle.print();
            QCoreApplication::exit(0);
        });
    });
}

} // namespace almarin::bench
