#pragma once

#include <QDialog>

class QLabel;

namespace almarin {

// The splash window: the program's name, version and maker lines. Shown modeless while
// the program starts and modal as the information window of the help menu. A key press,
// a click or a mouse-down closes it.
class Uvod : public QDialog
{
    Q_OBJECT

  public:
    explicit Uvod(QWidget* parent = nullptr);

    // Closes the window and runs its unload step, once however often it is called.
    void Unload();

    QLabel* imgLogo = nullptr;
    QLabel* lblProductName = nullptr;
    QLabel* lblVersion = nullptr;
    QLabel* lblCompanyProduct = nullptr;
    QLabel* lblLicenseTo = nullptr;
    QLabel* lblCompany = nullptr;
    QLabel* Label1 = nullptr;

    void done(int result) override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Form_Load();
    void Form_Unload();
    void lblLicenseTo_Click();

    bool m_unloaded = false;
};

// The information window of the help menu: the splash shown modal, unloaded afterwards.
void ShowAboutSplash();

} // namespace almarin
