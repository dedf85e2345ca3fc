/*
 * A small notice window laid out by hand: a standard icon with a label centred under it, both
 * re-centred on every resize. The constructor runs Form_Load, which names the default printer;
 * setDeviceName later replaces that name.
 */
#include "tables/ftisk.h"

#include "platform/services.h"

#include <QApplication>
#include <QLabel>
#include <QStyle>

namespace almarin {

Ftisk::Ftisk(QWidget* parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("Ftisk"));
    setWindowTitle(QStringLiteral("Tisk"));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 10));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(48, 48));
    Image1->adjustSize();
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    resize(320, 150);
    // The label names the default printer until setDeviceName is called.
    Form_Load();
}

void Ftisk::Form_Load()
{
    setDeviceName(platform::printer().defaultPrinterName());
}

void Ftisk::setDeviceName(const QString& name)
{
    Label1->setText(QStringLiteral("Tisknu ...\n") + name);
    Label1->adjustSize();
    // Keeps a 10-pixel margin on each side: a 350-pixel label in the 320-pixel window widens it to
    // 370; the window never shrinks.
    if (Label1->width() + 20 > width())
        resize(Label1->width() + 20, height());
    centreControls();
}

void Ftisk::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    centreControls();
}

void Ftisk::centreControls()
{
    // Centred horizontally; the icon sits 16 pixels from the top and the label 16 pixels below the
    // icon's bottom edge.
    Image1->move(width() / 2 - Image1->width() / 2, 16);
    Label1->move(width() / 2 - Label1->width() / 2, Image1->geometry().bottom() + 16);
}

} // namespace almarin
