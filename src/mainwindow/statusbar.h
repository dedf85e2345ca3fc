#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

namespace almarin {

// The main window's status bar: four panels, numbered from 1 as the window addresses
// them: the hint, the Num Lock and Caps Lock indicators and the clock. The two lock
// panels follow the keyboard by themselves (bright while the lock is on, greyed while it
// is off or unknown): they are read when the bar is made or shown, when its window is
// activated and when a lock key is pressed or released anywhere in the application.
//
// The panels have fixed sizes, so that a new clock text repaints the clock panel alone
// instead of laying out and repainting the whole bar: the clock panel is as wide as the
// widest text of its time format in its font.
class StatusBar : public QStatusBar
{
    Q_OBJECT

  public:
    enum class Bevel { None, Inset };

    explicit StatusBar(QWidget* parent = nullptr);

    static constexpr int kPanelCount = 4;
    QLabel* panel(int number) const; // 1..4; null for any other number
    QString panelText(int number) const;
    void setPanelText(int number, const QString& text);
    void setPanelBevel(int number, Bevel bevel);
    Bevel panelBevel(int number) const;

    // The time format of the clock panel; its width follows. Cheap when unchanged.
    void setClockFormat(const QString& format);
    QString clockFormat() const { return m_clockFormat; }
    // The widest text that `format` gives for any time of the day in `metrics`' font.
    static QString widestClockText(const QString& format, const QFontMetrics& metrics);

    // Reads the lock keys now.
    void refreshLocks();
    bool numLockShown() const;
    bool capsLockShown() const;

  signals:
    void panelClick(int number);
    void panelDblClick(int number);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void fitPanels();

    std::array<QLabel*, kPanelCount> m_panels{};
    bool m_releaseEndsDoubleClick = false; // the release after a double click is no click
    QString m_clockFormat = QStringLiteral("h.mm.ss");
    QString m_fittedFor; // format and fonts the panel sizes were measured for
};

} // namespace almarin
