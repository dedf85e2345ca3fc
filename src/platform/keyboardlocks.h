#pragma once

namespace almarin::platform {

// The state of the lock keys, as far as the window system tells it; false when unknown
// (no display, or a window system that does not say).
struct KeyboardLocks
{
    bool numLock = false;
    bool capsLock = false;
};

KeyboardLocks keyboardLocks();

// Tests put a source of their own in place of the window system; null restores it.
using KeyboardLocksSource = KeyboardLocks (*)();
void setKeyboardLocksSource(KeyboardLocksSource source);

} // namespace almarin::platform
