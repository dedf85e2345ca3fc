/*
 * Builds the information window and animates it. The constructor lays out an etched band, a small
 * wandering logo, a large logo, the title and version labels and two buttons. It then fills the
 * texts and starts a 180 ms timer. Each tick moves the small logo half a scale unit to the right,
 * at a height set by the sine of a phase counter, so it bobs across the band and starts again at
 * the left. The system-information button starts an external program through the platform services
 * and shows a message when that is not possible.
 */
#include "about/about.h"

#include "about/logo.h"
#include "core/appinfo.h"
#include "app/windowregistry.h"
#include "platform/services.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <cmath>

namespace almarin {

namespace {

// An etched band across the window, under the path of the wandering picture.
QPixmap Band(int width, int height)
{
    QPixmap picture(width, height);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, height);
    sky.setColorAt(0, QColor(214, 228, 247));
    sky.setColorAt(1, QColor(244, 248, 253));
    painter.fillRect(picture.rect(), sky);
    // A grey line with a white line under it, on the last two pixel rows, gives the engraved edge.
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(0, height - 2, width, height - 2);
    painter.setPen(Qt::white);
    painter.drawLine(0, height - 1, width, height - 1);
    return picture;
}

} // namespace

About::About(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("About"));
    setFont(QFont(QStringLiteral("Comic Sans MS"), 9));
    setFixedSize(420, 250);

    // Created before Image3, so Image3, as the later sibling, is drawn over the band.
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    Image2->setGeometry(0, 0, width(), 4 * kScaleUnit);
    Image2->setPixmap(Band(Image2->width(), Image2->height()));

    Image3 = new QLabel(this);
    Image3->setObjectName(QStringLiteral("Image3"));
    Image3->setPixmap(AlmarinLogo(kScaleUnit));
    Image3->resize(kScaleUnit, kScaleUnit);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(AlmarinLogo(64));
    Image1->setGeometry(20, 140, 64, 64);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    QFont titleFont = font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    lblTitle->setFont(titleFont);
    lblTitle->setGeometry(100, 140, 180, 36);

    lblVersion = new QLabel(this);
    lblVersion->setObjectName(QStringLiteral("lblVersion"));
    lblVersion->setGeometry(100, 180, 180, 24);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(296, 140, 108, 30);
    cmdOK->setDefault(true);
    cmdSysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    cmdSysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    cmdSysInfo->setGeometry(296, 180, 108, 30);

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(180);

    connect(cmdOK, &QPushButton::clicked, this, &About::cmdOK_Click);
    connect(cmdSysInfo, &QPushButton::clicked, this, &About::cmdSysInfo_Click);
    connect(Timer2, &QTimer::timeout, this, &About::Timer2_Timer);

    // Form_Load sets the starting place before the first tick, so the first move starts from the
    // left edge.
    Form_Load();
    Timer2->start();
}

void About::Form_Load()
{
    setWindowTitle(QStringLiteral("O Aplikaci: ") + kAppTitle);
    lblTitle->setText(kAppTitle);
    lblVersion->setText(
        QStringLiteral("Version %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    m_phase = 0;
    m_image3Left = 0.0;
    m_image3Top = 2.25;
    Image3->move(0, qRound(m_image3Top * kScaleUnit));
}

void About::Timer2_Timer()
{
    // With the reset below, the left edge goes 0.5, 1.0 and on to 10.5 units, that is 16 to 336
    // px. The next tick then brings it back to 16 px.
    m_phase = (m_phase + 1) % kPhaseWrap;
    if (m_image3Left > 10.0)
        m_image3Left = 0.0;
    // The sine of the phase, in radians, keeps the top between 1.25 and 3.25 units, which is 40 to
    // 104 px.
    m_image3Top = std::sin(static_cast<double>(m_phase)) + 2.25;
    m_image3Left += 0.5;
    Image3->move(qRound(m_image3Left * kScaleUnit), qRound(m_image3Top * kScaleUnit));
}

void About::cmdOK_Click()
{
    accept();
}

void About::cmdSysInfo_Click()
{
    StartSysInfo();
}

void About::StartSysInfo()
{
    // The registry lookup (Windows) sits behind the system-information seam.
    if (const std::optional<QString> program = platform::systemInfo().programPath()) {
        // Returns only when a program path is known and the launcher reports the start. A missing
        // path and a failed start both fall through to the message.
        if (platform::launcher().start(platform::Command{*program, {}, platform::WindowStyle::Normal}))
            return;
    }
    platform::MessageRequest request;
    request.text = QStringLiteral("System Information Is Unavailable At This Time");
    request.title = kAppTitle;
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::None;
    platform::dialogs().message(request);
}

void ShowAbout()
{
    auto& registry = WindowRegistry::instance();
    // exec blocks until the dialog is closed. The registry then unloads the window it handed out
    // for this call.
    registry.get<About>().exec();
    registry.unload<About>();
}

} // namespace almarin
