#include "platform/windowsystem.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <cmath>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace almarin::platform {

namespace {

double usableDpi(double logicalDpi)
{
    return logicalDpi > 0 ? logicalDpi : 96.0;
}

QScreen* screenOf(const QWidget* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

int twipsToPixels(int twips, double logicalDpi)
{
    return int(std::lround(double(twips) * usableDpi(logicalDpi) / kTwipsPerInch));
}

int pixelsToTwips(int pixels, double logicalDpi)
{
    return int(std::lround(double(pixels) * kTwipsPerInch / usableDpi(logicalDpi)));
}

// A widget that changes its window flags is normally hidden and created afresh. The
// stay-on-top hint is instead handed to the live native window, which moves it between
// the z-order bands where it stands: position, size and visibility stay as they are.
void QtWindowSystem::setTopMost(QWidget* window, bool topMost)
{
    if (!window)
        return;
    QWidget* top = window->window();
    Qt::WindowFlags flags = top->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, topMost);
    QWindow* native = top->windowHandle();
    if (!native) {
        // Not created yet: the flag is taken along when the window is first shown.
        top->overrideWindowFlags(flags);
        return;
    }
    top->overrideWindowFlags(flags);
    native->setFlags(flags);
#ifdef Q_OS_WIN
    SetWindowPos(reinterpret_cast<HWND>(top->winId()), topMost ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
#endif
}

QRect QtWindowSystem::screenGeometry(const QWidget* window) const
{
    QScreen* screen = screenOf(window);
    return screen ? screen->geometry() : QRect();
}

double QtWindowSystem::logicalDpi(const QWidget* window) const
{
    QScreen* screen = screenOf(window);
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

void FixedWindowSystem::setTopMost(QWidget* window, bool topMost)
{
    topMostCalls.push_back({window, topMost});
}

std::optional<bool> FixedWindowSystem::topMost(const QWidget* window) const
{
    for (auto it = topMostCalls.rbegin(); it != topMostCalls.rend(); ++it) {
        if (it->window.data() == window)
            return it->topMost;
    }
    return std::nullopt;
}

} // namespace almarin::platform
