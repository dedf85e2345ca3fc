#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace almarin {

struct PasswordCheck;

// The sign-in window, shown at start instead of the main window when the sign-in mode is
// on. Only a stored user with the right password opens the diary; Stormo ends the program.
class FLogin : public QDialog
{
    Q_OBJECT

  public:
    explicit FLogin(QWidget* parent = nullptr);

    QLabel* lblLabels[2] = {nullptr, nullptr};
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void Form_Activate();
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtUserName_GotFocus();
    void txtPassword_GotFocus();

    // A password is being checked (off the window's thread); OK waits for it.
    bool checking() const { return m_checking; }

    // Esc and the close box end the program like Stormo: the hidden main window must not
    // keep running with nothing on the screen.
    void reject() override;

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void setChecking(bool checking);
    void finishCheck(const QString& userName, const PasswordCheck& check);
    void signIn(const QString& userName);

    bool m_checking = false;
};

} // namespace almarin
