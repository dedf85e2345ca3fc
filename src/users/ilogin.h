#pragma once

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace almarin {

// The new-user window, always shown modal. OK stores the user with the hash of the
// password and switches the sign-in mode on; a name that cannot be stored, passwords that
// differ or a store that fails leave everything as it was.
class ILogin : public QDialog
{
    Q_OBJECT

  public:
    explicit ILogin(QWidget* parent = nullptr);

    QLabel* lblLabels[3] = {nullptr, nullptr, nullptr};
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtPassword = nullptr;
    QLineEdit* Text1 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void txtUserName_GotFocus();
    void txtPassword_GotFocus();
    void Text1_GotFocus();

    // The password is being hashed (off the window's thread); OK waits for it.
    bool hashing() const { return m_hashing; }

    // Shows the window modal over the main window and unloads it afterwards.
    static void ShowModal();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

  private:
    void warn(const QString& text, const QString& title);
    void setHashing(bool hashing);
    void storeUser(const QString& userName, const std::optional<QString>& hash);

    bool m_hashing = false;
};

} // namespace almarin
