#pragma once

#include <QLabel>
#include <QStatusBar>
#include <array>

class QTimer;

namespace almarin {

// The main window's status bar: four panels, numbered from 1 as the window addresses
// them: the hint, the Num Lock and Caps Lock indicators and the clock. The two lock
// panels follow the keyboard by themselves (bright while the lock is on, greyed while it
// is off or unknown).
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

    // Reads the lock keys now (also done every half second).
    void refreshLocks();
    bool numLockShown() const;
    bool capsLockShown() const;

  signals:
    void panelClick(int number);
    void panelDblClick(int number);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    std::array<QLabel*, kPanelCount> m_panels{};
    QTimer* m_lockTimer = nullptr;
    bool m_releaseEndsDoubleClick = false; // the release after a double click is no click
};

} // namespace almarin
