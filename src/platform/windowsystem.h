#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace almarin::platform {

constexpr int kTwipsPerInch = 1440;

// Twips to pixels and back at the screen's logical DPI.
int twipsToPixels(int twips, double logicalDpi);
int pixelsToTwips(int pixels, double logicalDpi);

// What the program needs of the window system: the top-most band and the screen.
class WindowSystem
{
public:
    virtual ~WindowSystem() = default;
    // Moves the window into or out of the top-most band; position and size stay.
    virtual void setTopMost(QWidget* window, bool topMost) = 0;
    // The whole screen that holds the window, task bar included, in pixels.
    virtual QRect screenGeometry(const QWidget* window) const = 0;
    virtual double logicalDpi(const QWidget* window) const = 0;
};

class QtWindowSystem : public WindowSystem
{
public:
    void setTopMost(QWidget* window, bool topMost) override;
    QRect screenGeometry(const QWidget* window) const override;
    double logicalDpi(const QWidget* window) const override;
};

} // namespace almarin::platform
