#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace almarin {

// The paths dialog: the data folder, the background picture and the companion programs,
// one row each, with a browse button per row. On the program's first start it opens the
// diary-file browse at once.
class FLoad : public QDialog
{
    Q_OBJECT

  public:
    explicit FLoad(QWidget* parent = nullptr);

    QLineEdit* Text1 = nullptr; // data folder
    QLineEdit* Text2 = nullptr; // background picture
    QLineEdit* Text3 = nullptr; // Cyferon
    QLineEdit* Text4 = nullptr; // Velunka
    QLineEdit* Text5 = nullptr; // Lhutomer
    QLineEdit* Text6 = nullptr; // Merinka
    QLineEdit* Text7 = nullptr; // Excel
    QLineEdit* Text8 = nullptr; // Listara
    QLineEdit* Text9 = nullptr; // Smenar
    std::array<QLabel*, 9> Label{};

    QPushButton* Command1 = nullptr; // browse for the diary file
    QPushButton* Command2 = nullptr; // OK
    QPushButton* Command3 = nullptr; // Storno
    QPushButton* Command4 = nullptr;
    QPushButton* Command5 = nullptr;
    QPushButton* Command6 = nullptr;
    QPushButton* Command7 = nullptr;
    QPushButton* Command8 = nullptr;
    QPushButton* Command9 = nullptr;
    QPushButton* Command10 = nullptr;
    QPushButton* Command11 = nullptr;

    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void Command6_Click();
    void Command7_Click();
    void Command8_Click();
    void Command9_Click();
    void Command10_Click();
    void Command11_Click();

  private:
    void Form_Load();
    // The browse buttons of the other rows: the chosen full file name goes into the box.
    void Browse(QLineEdit* box, const QString& filter);
};

// The folder that the paths dialog shows and stores for the data, with its final separator.
QString PathsDialogDataFolder();

// Shows the paths dialog modal and unloads it when it closes.
void ShowPathsDialog();

} // namespace almarin
