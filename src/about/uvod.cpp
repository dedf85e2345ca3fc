/*
 * Builds the borderless splash window: a raised panel holding the logo and a grid of labels, with
 * texts taken from the program's constants. It closes on any key that produces text and on any
 * mouse press, except on the web-address label, which opens the address instead. Every way the
 * window ends runs the unload step, and a flag keeps that step to a single run. That step may show
 * the toolbar.
 */
#include "about/uvod.h"

#include "about/logo.h"
#include "core/appinfo.h"
#include "app/startup.h"
#include "platform/services.h"
#include "users/userstore.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace almarin {

namespace {

// The font is touched only when a size or bold is asked for; otherwise the label keeps the
// dialog's inherited font. A point size of 0 keeps the current size.
QLabel* MakeLabel(QWidget* parent, const char* name, int pointSize = 0, bool bold = false)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    if (pointSize > 0 || bold) {
        QFont font = label->font();
        if (pointSize > 0)
            font.setPointSize(pointSize);
        font.setBold(bold);
        label->setFont(font);
    }
    return label;
}

} // namespace

Uvod::Uvod(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Uvod"));
    setWindowTitle(kAppTitle);
    setFont(QFont(QStringLiteral("Comic Sans MS"), 9));

    // A raised panel fills the borderless window.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(3);
    outer->addWidget(panel);

    imgLogo = MakeLabel(panel, "imgLogo");
    imgLogo->setPixmap(AlmarinLogo(128));
    lblCompanyProduct = MakeLabel(panel, "lblCompanyProduct", 12);
    lblProductName = MakeLabel(panel, "lblProductName", 32, true);
    lblVersion = MakeLabel(panel, "lblVersion", 12, true);
    lblLicenseTo = MakeLabel(panel, "lblLicenseTo");
    lblLicenseTo->setCursor(Qt::PointingHandCursor);
    lblLicenseTo->setStyleSheet(QStringLiteral("color: #1a3fa8; text-decoration: underline;"));
    // The filter sees presses on this label before they travel up to the dialog's mousePressEvent,
    // which would close the window.
    lblLicenseTo->installEventFilter(this);
    lblCompany = MakeLabel(panel, "lblCompany");
    Label1 = MakeLabel(panel, "Label1");

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(24, 20, 24, 16);
    grid->setHorizontalSpacing(24);
    // The logo spans rows 0 to 3 of column 0. Row 3 stretches, which pushes the address and maker
    // lines to the bottom of the panel.
    grid->addWidget(imgLogo, 0, 0, 4, 1, Qt::AlignCenter);
    grid->addWidget(lblCompanyProduct, 0, 1, Qt::AlignRight);
    grid->addWidget(lblProductName, 1, 1, Qt::AlignRight);
    grid->addWidget(lblVersion, 2, 1, Qt::AlignRight);
    grid->setRowStretch(3, 1);
    grid->addWidget(lblLicenseTo, 4, 0, 1, 2, Qt::AlignLeft);
    grid->addWidget(lblCompany, 5, 0, 1, 2, Qt::AlignRight);
    grid->addWidget(Label1, 6, 0, 1, 2, Qt::AlignRight);

    Form_Load();
    // The size is fixed only after Form_Load has set the texts, and the window does not grow to
    // fit them.
    setFixedSize(492, 283);
}

void Uvod::Form_Load()
{
    lblProductName->setText(kAppTitle);
    lblVersion->setText(
        QStringLiteral("Verze %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    lblCompany->setText(kCompanyName);
    lblCompanyProduct->setText(kCompanyName + QLatin1Char(' ') + kAppTitle);
    Label1->setText(kRightsHolder);
    lblLicenseTo->setText(kMakerWebSite);
}

void Uvod::Unload()
{
    // close on a visible dialog goes through done, which already runs Form_Unload, so the call
    // below then stops at the flag. It still runs the step when the window was never shown.
    if (isVisible())
        close();
    Form_Unload();
}

void Uvod::done(int result)
{
    // Runs before QDialog::done, so the unload step happens alike for accept, reject, Esc and
    // close.
    Form_Unload();
    QDialog::done(result);
}

void Uvod::Form_Unload()
{
    if (m_unloaded)
        return;
    m_unloaded = true;
    // With the sign-in mode on, the sign-in window shows the toolbar after a sign-in.
    if (!SignInRequired())
        ShowToolbarIfChecked();
}

void Uvod::keyPressEvent(QKeyEvent* event)
{
    // Character keys, Enter, Esc and Backspace; a modifier alone does not close it.
    if (!event->text().isEmpty())
        close();
    else
        event->ignore();
}

void Uvod::mousePressEvent(QMouseEvent*)
{
    close();
}

bool Uvod::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == lblLicenseTo) {
        // The address opens the web site instead of closing the window.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            lblLicenseTo_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Uvod::lblLicenseTo_Click()
{
    // The file browser starts hidden and hands the address to the web browser; a failed
    // start is not reported.
    platform::launcher().start(platform::showInDesktop(kMakerWebSite, platform::WindowStyle::Hidden));
}

void ShowAboutSplash()
{
    auto& registry = WindowRegistry::instance();
    // exec shows the splash modal here, unlike the modeless show at start. After it returns, the
    // registry unloads it.
    registry.get<Uvod>().exec();
    registry.unload<Uvod>();
}

} // namespace almarin
