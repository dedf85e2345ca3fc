#pragma once

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace almarin {

// Turns the signals that ask a program to stop (SIGTERM, SIGHUP) into a Qt notification
// delivered in the event loop. The handler itself only writes one byte into a pipe, which
// is all a signal handler may safely do; the rest runs as ordinary code. One watcher at a
// time; the previous handlers come back when it goes. Does nothing on systems without
// these signals.
class EndSignalWatcher : public QObject
{
    Q_OBJECT

  public:
    explicit EndSignalWatcher(QObject* parent = nullptr);
    ~EndSignalWatcher() override;

    // False when the pipe or the handlers could not be set up.
    bool isWatching() const { return m_watching; }

  signals:
    void endRequested();

  private:
    void readPipe();

    bool m_watching = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace almarin
