/*
 * Installs handlers for SIGTERM and SIGHUP that write a byte into a socket pair; a QSocketNotifier
 * on the read end calls readPipe() in the event loop, which drains the bytes and emits
 * endRequested(). The pipe and the saved handlers are file-level state, so a second watcher made
 * while one is active finds the pipe open and stays inactive.
 */
#include "mainwindow/endsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <iterator>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace almarin {

#ifdef Q_OS_UNIX
namespace {

constexpr int kWatchedSignals[] = {SIGTERM, SIGHUP};
int g_pipe[2] = {-1, -1}; // written by the handler, read in the event loop
// One saved handler per watched signal, at the same index, put back by the destructor.
struct sigaction g_previous[std::size(kWatchedSignals)];

extern "C" void onEndSignal(int)
{
    // write() may change errno, and the code the signal interrupted may still read it.
    const int savedErrno = errno;
    const char byte = 1;
    // A full pipe already holds a request; nothing more is needed.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

} // namespace
#endif

EndSignalWatcher::EndSignalWatcher(QObject* parent) : QObject(parent)
{
#ifdef Q_OS_UNIX
    if (g_pipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, g_pipe) != 0)
        return;
    // Non-blocking ends keep the handler from waiting on a full pipe and let the drain loop stop
    // when empty; close-on-exec keeps started programs from inheriting them.
    for (int fd : g_pipe) {
        ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    m_notifier = std::make_unique<QSocketNotifier>(qintptr(g_pipe[0]), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &EndSignalWatcher::readPipe);
    struct sigaction action = {};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kWatchedSignals); ++i)
        ::sigaction(kWatchedSignals[i], &action, &g_previous[i]);
    m_watching = true;
#endif
}

EndSignalWatcher::~EndSignalWatcher()
{
#ifdef Q_OS_UNIX
    if (!m_watching)
        return;
    // Handlers go back before the pipe closes, so a late signal writes to no closed descriptor.
    for (size_t i = 0; i < std::size(kWatchedSignals); ++i)
        ::sigaction(kWatchedSignals[i], &g_previous[i], nullptr);
    m_notifier.reset(); // before its descriptor closes
    for (int& fd : g_pipe) {
        ::close(fd);
        fd = -1;
    }
#endif
}

void EndSignalWatcher::readPipe()
{
#ifdef Q_OS_UNIX
    char bytes[16];
    // Draining every byte turns signals that arrive together into one endRequested() and keeps the
    // notifier from firing again at once.
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
    }
    emit endRequested();
#endif
}

} // namespace almarin
