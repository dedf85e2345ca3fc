// The yardstick of the main window's start: a bare Qt window that holds only a calendar
// widget. Prints the moment its first frame is on the screen and the resident memory
// then, and ends; with --idle SECONDS it stays that long and prints its CPU time.
//
//   bare_calendar_start [--idle SECONDS]

#include "probe.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QTimer>

int main(int argc, char** argv)
{
    const qint64 entered = almarin::bench::monotonicNs();
    double idleSeconds = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (QByteArray(argv[i]) == "--idle")
            idleSeconds = QByteArray(argv[i + 1]).toDouble();
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    QCalendarWidget window;
    window.setWindowTitle(QStringLiteral("Almarin"));
    almarin::bench::IdleMeter idle;
    almarin::bench::FirstFrameProbe probe(&window, [&] {
        almarin::bench::printShownLine(entered);
        if (idleSeconds <= 0) {
            QCoreApplication::exit(0);
            return;
        }
        idle.start();
        QTimer::singleShot(qRound(idleSeconds * 1000), &app, [&] {
            idle.print();
            QCoreApplication::exit(0);
        });
    });
    window.show();
    return QApplication::exec();
}
