// The main window: its controls, their layout and the order of creation.

#include "mainwindow/form7.h"

#include "mainwindow/datacontrol.h"
#include "mainwindow/statusbar.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTimer>
#include <QVBoxLayout>

namespace almarin {

Form7::Form7(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form7"));
    setWindowTitle(QStringLiteral("Almarin"));
    endProgram = [] { QCoreApplication::quit(); };
    createControls();
    createLayout();
    createMenus();
    connectMenus();
}

Form7::~Form7() = default;

void Form7::createControls()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("Central"));
    setCentralWidget(central);

    Data1 = new DataControl(this);
    Data1->setObjectName(QStringLiteral("Data1"));
    for (int i = 0; i < 2; ++i) {
        txtFields[i] = new QLineEdit(central);
        txtFields[i]->setObjectName(QStringLiteral("txtFields%1").arg(i));
    }
    txtFields[0]->setAlignment(Qt::AlignCenter);
    txtFields[1]->setMaxLength(50);
    const char* labelTexts[3] = {"Datum:", "Upozornit:", "Záznam:"};
    for (int i = 0; i < 3; ++i) {
        lblLabels[i] = new QLabel(QString::fromUtf8(labelTexts[i]), central);
        lblLabels[i]->setObjectName(QStringLiteral("lblLabels%1").arg(i));
    }
    const auto makeCheck = [central](const char* name, const QString& text) {
        auto* box = new QCheckBox(text, central);
        box->setObjectName(QString::fromUtf8(name));
        return box;
    };
    Check1 = makeCheck("Check1", QStringLiteral("B"));
    Check2 = makeCheck("Check2", QString());
    Check3 = makeCheck("Check3", QStringLiteral("I"));
    const auto makeButton = [central](const char* name, const QString& text) {
        auto* button = new QPushButton(text, central);
        button->setObjectName(QString::fromUtf8(name));
        return button;
    };
    Command1 = makeButton("Command1", QStringLiteral("Dnes"));
    Command2 = makeButton("Command2", QStringLiteral(">"));
    Command3 = makeButton("Command3", QStringLiteral("<"));
    Command4 = makeButton("Command4", QStringLiteral("Tabulka"));
    Command5 = makeButton("Command5", QStringLiteral("Nový"));
    Command6 = makeButton("Command6", QStringLiteral("Vymazat"));
    Frame1 = new QGroupBox(QStringLiteral("Záznam pro den:"), central);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame2 = new QGroupBox(QStringLiteral("Statistika pro dnešek:"), central);
    Frame2->setObjectName(QStringLiteral("Frame2"));
    Slider1 = new QSlider(Qt::Horizontal, central);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(1, 31);
    const auto makeLabel = [central](const char* name, const QString& text) {
        auto* label = new QLabel(text, central);
        label->setObjectName(QString::fromUtf8(name));
        return label;
    };
    Label1 = makeLabel("Label1", QStringLiteral("Jméno"));
    Label2 = makeLabel("Label2", QStringLiteral("Svátek má:"));
    Label4 = makeLabel("Label4", QString());
    Label5 = makeLabel("Label5", QString());
    Image1 = makeLabel("Image1", QString());
    Image2 = makeLabel("Image2", QString());
    StatusBar1 = new StatusBar(this);
    setStatusBar(StatusBar1);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(380);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);
}

void Form7::createLayout() {}

std::shared_ptr<RecordSet> Form7::recordSet() const
{
    return Data1 ? Data1->recordset() : nullptr;
}

} // namespace almarin
