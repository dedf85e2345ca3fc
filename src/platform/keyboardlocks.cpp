/*
 * Reports the Num Lock and Caps Lock states, using a test-installed function when one is set.
 * Otherwise it reads Windows key states or the X11 XKB locked modifiers, and leaves both false
 * when neither is available.
 */
#include "platform/keyboardlocks.h"

#include <QGuiApplication>

#if defined(Q_OS_WIN)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#elif defined(ALMARIN_HAVE_X11) && QT_CONFIG(xcb)
// This branch exists only in builds with X11 and Qt's xcb support.
#define ALMARIN_X11_LOCKS 1
#include <X11/XKBlib.h>
#include <X11/keysym.h>
#endif

namespace almarin::platform {

namespace {
KeyboardLocksSource& lockSource()
{
    static KeyboardLocksSource source = nullptr;
    return source;
}
} // namespace

void setKeyboardLocksSource(KeyboardLocksSource source)
{
    lockSource() = source;
}

KeyboardLocks keyboardLocks()
{
    if (KeyboardLocksSource source = lockSource())
        return source();
    KeyboardLocks locks;
#if defined(Q_OS_WIN)
    // The low bit of GetKeyState is the key's toggle state.
    locks.numLock = (GetKeyState(VK_NUMLOCK) & 1) != 0;
    locks.capsLock = (GetKeyState(VK_CAPITAL) & 1) != 0;
#elif defined(ALMARIN_X11_LOCKS)
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    // Without an X11 connection, for example under another platform plugin, both states stay
    // false.
    if (!display)
        return locks;
    XkbStateRec state{};
    if (XkbGetState(display, XkbUseCoreKbd, &state) != Success)
        return locks;
    // Num Lock has no fixed modifier bit, so its mask is looked up; when the key is unbound the
    // mask is 0 and numLock stays false.
    const unsigned int numMask = XkbKeysymToModifiers(display, XK_Num_Lock);
    locks.capsLock = (state.locked_mods & LockMask) != 0;
    locks.numLock = numMask != 0 && (state.locked_mods & numMask) != 0;
#endif
    return locks;
}

} // namespace almarin::platform
