#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace almarin {

// The information window with the title, the version and the start of the system
// information program. A small picture wanders along a wave while it is open.
class About : public QDialog
{
    Q_OBJECT

  public:
    explicit About(QWidget* parent = nullptr);

    // The animation works in the window's own scale: one unit is this many pixels.
    static constexpr int kScaleUnit = 32;
    // The phase counter returns to 0 here; 710 is close to a whole number of turns
    // (113 × 2π), so the wave goes on without a visible jump.
    static constexpr int kPhaseWrap = 710;

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* Image3 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdSysInfo = nullptr;
    QTimer* Timer2 = nullptr;

    int phase() const { return m_phase; }
    void Timer2_Timer();
    void StartSysInfo();

  private:
    void Form_Load();
    void cmdOK_Click();
    void cmdSysInfo_Click();

    int m_phase = 0;
    double m_image3Left = 0.0; // in scale units
    double m_image3Top = 2.25;
};

// The system-information window of the help menu, shown modal and unloaded afterwards.
void ShowAbout();

} // namespace almarin
