#pragma once

#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <optional>
#include <vector>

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

// A screen of fixed size and DPI that records every top-most request instead of
// carrying it out.
class FixedWindowSystem : public WindowSystem
{
  public:
    explicit FixedWindowSystem(QRect screen = QRect(0, 0, 1024, 768), double dpi = 96.0)
        : m_screen(screen), m_dpi(dpi)
    {}
    void setTopMost(QWidget* window, bool topMost) override;
    QRect screenGeometry(const QWidget*) const override { return m_screen; }
    double logicalDpi(const QWidget*) const override { return m_dpi; }
    void setScreen(const QRect& screen) { m_screen = screen; }
    void setDpi(double dpi) { m_dpi = dpi; }

    // What the last request for this window asked; no value when there was none.
    std::optional<bool> topMost(const QWidget* window) const;

    struct TopMostCall
    {
        QPointer<QWidget> window;
        bool topMost = false;
    };
    std::vector<TopMostCall> topMostCalls;

  private:
    QRect m_screen;
    double m_dpi;
};

} // namespace almarin::platform
