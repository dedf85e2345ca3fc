// Starts the program as its main() does, over a settings store whose diary folder is
// the big diary's and that skips the first-start paths dialog, the splash and the sign-in
// window, so that the main window comes straight up. Prints the moment the main window's
// first frame is on the screen and the resident memory then, and ends. With --idle
// SECONDS it stays that long afterwards, timers running, and prints the CPU time it took.
//
//   form7_start --settings FILE.ini [--idle SECONDS [--settle SECONDS]]

#include "probe.h"

#include "core/settingsstore.h"
#include "app/startup.h"
#include "app/windowregistry.h"
#include "mainwindow/form7.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    almarin::bench::StartMoments moments;
    moments.mainEntered = almarin::bench::monotonicNs();
    QString settings;
    double idleSeconds = 0;
    double settleSeconds = 2;
    for (int i = 1; i + 1 < argc; i += 2) {
        const QByteArray name = argv[i];
        if (name == "--settings")
            settings = QString::fromLocal8Bit(argv[i + 1]);
        else if (name == "--idle")
            idleSeconds = QByteArray(argv[i + 1]).toDouble();
        else if (name == "--settle")
            settleSeconds = QByteArray(argv[i + 1]).toDouble();
    }
    if (settings.isEmpty()) {
        std::fprintf(stderr, "usage: form7_start --settings FILE.ini [--idle SECONDS [--settle SECONDS]]\n");
        return 2;
    }
    almarin::useSettingsFile(settings);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    almarin::bench::useCzechOnBareDesk();
    moments.appCreated = almarin::bench::monotonicNs();
    almarin::bench::IdleMeter idle;
    almarin::bench::FirstFrameProbe probe(
        [] { return almarin::WindowRegistry::instance().find<almarin::Form7>(); },
        [&] { moments.windowCreated = almarin::bench::monotonicNs(); },
        [&] { almarin::bench::afterFirstFrame(app, moments, idle, settleSeconds, idleSeconds); });
    // The program's own start-up: with the settings above it shows the main window at once.
    int result = 1;
    if (almarin::Main())
        result = QApplication::exec();
    // The windows go before the application object does.
    almarin::WindowRegistry::instance().unloadAll();
    return result;
}
