#include "users/flogin.h"

#include "app/startup.h"
#include "app/windowregistry.h"
#include "mainwindow/form7.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTimer>

namespace almarin {

FLogin::FLogin(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Almarin  -  Login"));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 9));

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCancel = new QPushButton(QStringLiteral("Stormo"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* layout = new QHBoxLayout(this);
    layout->addWidget(cmdOK);
    layout->addWidget(cmdCancel);
    setFixedWidth(300);

    connect(cmdOK, &QPushButton::clicked, this, &FLogin::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &FLogin::cmdCancel_Click);
}

void FLogin::cmdOK_Click()
{
    auto& registry = WindowRegistry::instance();
    registry.get<Form7>().show();
    hide();
    ShowToolbarIfChecked();
    // The window cannot go away inside its own handler; it is unloaded right after.
    QTimer::singleShot(0, &registry.get<Form7>(), [] { WindowRegistry::instance().unload<FLogin>(); });
}

void FLogin::cmdCancel_Click()
{
    hide();
    EndProgram();
}

void FLogin::reject()
{
    cmdCancel_Click();
}

} // namespace almarin
