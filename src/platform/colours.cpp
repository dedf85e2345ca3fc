#include "platform/colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <array>

namespace almarin::platform {

namespace {

struct SystemColour
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The desktop's system colours by index, each with the palette colour that plays the
// same part in a Qt window. Colours that the desktop keeps apart take different roles
// where Qt has them: the window's background and text are the Base and Text of its
// editors (not the Window and WindowText of menus), the title bar is the Dark role with
// BrightText on it (not the selection's Highlight).
constexpr std::array<SystemColour, 31> kSystemColours{{
    {QPalette::Active, QPalette::Button},            // 0 scroll bar
    {QPalette::Active, QPalette::Dark},              // 1 desktop
    {QPalette::Active, QPalette::Dark},              // 2 active caption
    {QPalette::Active, QPalette::Mid},               // 3 inactive caption
    {QPalette::Active, QPalette::Window},            // 4 menu
    {QPalette::Active, QPalette::Base},              // 5 window background
    {QPalette::Active, QPalette::Shadow},            // 6 window frame
    {QPalette::Active, QPalette::WindowText},        // 7 menu text
    {QPalette::Active, QPalette::Text},              // 8 window text
    {QPalette::Active, QPalette::BrightText},        // 9 caption text
    {QPalette::Active, QPalette::Button},            // 10 active border
    {QPalette::Active, QPalette::Button},            // 11 inactive border
    {QPalette::Active, QPalette::Dark},              // 12 application workspace
    {QPalette::Active, QPalette::Highlight},         // 13 highlight
    {QPalette::Active, QPalette::HighlightedText},   // 14 highlighted text
    {QPalette::Active, QPalette::Button},            // 15 button face
    {QPalette::Active, QPalette::Dark},              // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},      // 17 grey text
    {QPalette::Active, QPalette::ButtonText},        // 18 button text
    {QPalette::Disabled, QPalette::Text},            // 19 inactive caption text
    {QPalette::Active, QPalette::Light},             // 20 button highlight
    {QPalette::Active, QPalette::Shadow},            // 21 3D dark shadow
    {QPalette::Active, QPalette::Midlight},          // 22 3D light
    {QPalette::Active, QPalette::ToolTipText},       // 23 tool-tip text
    {QPalette::Active, QPalette::ToolTipBase},       // 24 tool-tip background
    {QPalette::Active, QPalette::Window},            // 25 (unused)
    {QPalette::Active, QPalette::Link},              // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},         // 27 active caption gradient
    {QPalette::Active, QPalette::Mid},               // 28 inactive caption gradient
    {QPalette::Active, QPalette::Highlight},         // 29 highlighted menu item
    {QPalette::Active, QPalette::Window},            // 30 menu bar
}};

} // namespace

bool isSystemColourValue(qint32 value)
{
    const quint32 bits = quint32(value);
    return (bits & 0xFFFFFF00u) == 0x80000000u && (bits & 0xFFu) < kSystemColours.size();
}

QColor colourFromValue(qint32 value)
{
    const quint32 bits = quint32(value);
    if (isSystemColourValue(value)) {
        const SystemColour& system = kSystemColours[bits & 0xFFu];
        return QGuiApplication::palette().color(system.group, system.role);
    }
    if ((bits & 0xFF000000u) != 0)
        return QColor();
    return QColor(int(bits & 0xFFu), int((bits >> 8) & 0xFFu), int((bits >> 16) & 0xFFu));
}

qint32 valueFromColour(const QColor& colour)
{
    if (!colour.isValid())
        return -1;
    const QColor rgb = colour.toRgb();
    return qint32(quint32(rgb.red()) | quint32(rgb.green()) << 8 | quint32(rgb.blue()) << 16);
}

} // namespace almarin::platform
