#pragma once

#include <QDialog>

class QPushButton;

namespace almarin {

// The sign-in window, shown at start instead of the main window when the sign-in mode is
// on. For now it only lets the user go on to the diary (OK) or end the program (Stormo);
// the user name and password check comes with the users' window.
class FLogin : public QDialog
{
    Q_OBJECT

  public:
    explicit FLogin(QWidget* parent = nullptr);

    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();
    void cmdCancel_Click();

    // Esc and the close box end the program like Stormo: the hidden main window must not
    // keep running with nothing on the screen.
    void reject() override;
};

} // namespace almarin
