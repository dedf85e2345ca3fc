#pragma once

#include <QDialog>
#include <QtGlobal>

class QLabel;
class QPushButton;

namespace almarin {

// "Barva - Systém": sixteen named colours of the desktop's scheme. A click on a swatch
// previews it; "OK" hands the colour, as its symbolic system-colour number, to the
// settings dialog's current tab. The window's design name is FSystémColor (its object
// name); the class is spelled in ASCII because the meta-object compiler takes no other.
class FSystemColor : public QDialog
{
    Q_OBJECT

  public:
    explicit FSystemColor(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QLabel* Label9 = nullptr;
    QLabel* Label10 = nullptr;
    QLabel* Label11 = nullptr;
    QLabel* Label12 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* Label15 = nullptr;
    QLabel* Label16 = nullptr; // the preview of the chosen colour
    QLabel* Label17 = nullptr;
    QLabel* Label18 = nullptr;       // the chosen colour's name
    QPushButton* Command1 = nullptr; // OK
    QPushButton* Command2 = nullptr; // Storno

    qint32 chosenColour() const { return m_chosen; }

    void Swatch_Click(QLabel* swatch);
    void Command1_Click();
    void Command2_Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    qint32 m_chosen; // the preview's colour, as a system-colour number
};

} // namespace almarin
