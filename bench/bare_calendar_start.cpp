// The yardstick of the main window's start: a bare Qt window that holds only a calendar
// widget. Prints the moment its first frame is on the screen and the resident memory
// then, and ends; with --idle SECONDS it stays that long and prints its CPU time,
// measured from --settle seconds (2) after the first frame.
//
// With --timers it also runs three timers that do nothing, at the main window's rates
// (380 ms, 500 ms and the 500 ms of the lock-key poll): what waking up alone costs.
//
//   bare_calendar_start [--idle SECONDS [--settle SECONDS]] [--timers]

#include "probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    almarin::bench::StartMoments moments;
    moments.mainEntered = almarin::bench::monotonicNs();
    double idleSeconds = 0;
    double settleSeconds = 2;
    bool emptyTimers = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray name = argv[i];
        if (name == "--timers")
            emptyTimers = true;
        else if (name == "--idle" && i + 1 < argc)
            idleSeconds = QByteArray(argv[++i]).toDouble();
        else if (name == "--settle" && i + 1 < argc)
            settleSeconds = QByteArray(argv[++i]).toDouble();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    almarin::bench::useCzechOnBareDesk();
    moments.appCreated = almarin::bench::monotonicNs();
    QCalendarWidget window;
    window.setWindowTitle(QStringLiteral("Almarin"));
    almarin::bench::IdleMeter idle;
    almarin::bench::FirstFrameProbe probe(
        [&] { return &window; }, [&] { moments.windowCreated = almarin::bench::monotonicNs(); },
        [&] { almarin::bench::afterFirstFrame(app, moments, idle, settleSeconds, idleSeconds); });
    QTimer timers[3];
    const int intervals[3] = {380, 500, 500};
    for (int i = 0; emptyTimers && i < 3; ++i) {
        QObject::connect(&timers[i], &QTimer::timeout, [] {});
        timers[i].start(intervals[i]);
    }
    window.show();
    return QApplication::exec();
}
