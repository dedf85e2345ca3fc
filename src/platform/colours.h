#pragma once

#include <QColor>
#include <QtGlobal>

namespace almarin::platform {

// Colours are stored as 32-bit numbers: a plain colour is 0x00BBGGRR (red in the low
// byte); a number with the top bit set names a system colour by its index in the low
// byte, so that it follows the desktop's colour scheme.
constexpr qint32 systemColourValue(int index)
{
    return qint32(0x80000000u | quint32(index & 0xFF));
}

constexpr qint32 kMenuBackground = systemColourValue(4);   // 0x80000004
constexpr qint32 kWindowBackground = systemColourValue(5); // 0x80000005
constexpr qint32 kWindowText = systemColourValue(8);       // 0x80000008
constexpr qint32 kButtonFace = systemColourValue(15);      // 0x8000000F
constexpr qint32 kButtonText = systemColourValue(18);      // 0x80000012

// True for a number that names a system colour the program knows.
bool isSystemColourValue(qint32 value);

// The colour of a stored number: a system colour from the application's palette, a plain
// colour as it is. A number that is neither gives an invalid colour.
QColor colourFromValue(qint32 value);

// The stored number of a colour (0x00BBGGRR; alpha is dropped). An invalid colour gives
// -1, which reads back as invalid.
qint32 valueFromColour(const QColor& colour);

} // namespace almarin::platform
