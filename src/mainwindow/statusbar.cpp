#include "mainwindow/statusbar.h"

#include "platform/keyboardlocks.h"

#include <QEvent>
#include <QMouseEvent>
#include <QTimer>

namespace almarin {

namespace {
constexpr int kLockPollMs = 500;
}

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("StatusBar1"));
    setSizeGripEnabled(false);
    const char* names[kPanelCount] = {"Panel1", "Panel2", "Panel3", "Panel4"};
    for (int i = 0; i < kPanelCount; ++i) {
        auto* label = new QLabel(this);
        label->setObjectName(QString::fromLatin1(names[i]));
        label->setFrameShape(QFrame::Panel);
        label->setFrameShadow(QFrame::Sunken);
        label->setContentsMargins(3, 0, 3, 0);
        label->installEventFilter(this);
        label->setMouseTracking(true);
        m_panels[static_cast<size_t>(i)] = label;
    }
    m_panels[0]->setMinimumWidth(40);
    addWidget(m_panels[0], 1);
    m_panels[1]->setAlignment(Qt::AlignCenter);
    m_panels[2]->setAlignment(Qt::AlignCenter);
    m_panels[3]->setAlignment(Qt::AlignCenter);
    addPermanentWidget(m_panels[1]);
    addPermanentWidget(m_panels[2]);
    addPermanentWidget(m_panels[3]);
    m_panels[1]->setText(QStringLiteral("NUM"));
    m_panels[2]->setText(QStringLiteral("CAPS"));
    const QFontMetrics metrics(font());
    m_panels[1]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("NUM")) + 12);
    m_panels[2]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("CAPS")) + 12);
    m_panels[3]->setMinimumWidth(metrics.horizontalAdvance(QStringLiteral("00.00.00")) + 12);

    m_lockTimer = new QTimer(this);
    m_lockTimer->setInterval(kLockPollMs);
    connect(m_lockTimer, &QTimer::timeout, this, &StatusBar::refreshLocks);
    m_lockTimer->start();
    refreshLocks();
}

QLabel* StatusBar::panel(int number) const
{
    if (number < 1 || number > kPanelCount)
        return nullptr;
    return m_panels[static_cast<size_t>(number - 1)];
}

QString StatusBar::panelText(int number) const
{
    QLabel* label = panel(number);
    return label ? label->text() : QString();
}

void StatusBar::setPanelText(int number, const QString& text)
{
    if (QLabel* label = panel(number); label && label->text() != text)
        label->setText(text);
}

void StatusBar::setPanelBevel(int number, Bevel bevel)
{
    if (QLabel* label = panel(number))
        label->setFrameShape(bevel == Bevel::Inset ? QFrame::Panel : QFrame::NoFrame);
}

StatusBar::Bevel StatusBar::panelBevel(int number) const
{
    QLabel* label = panel(number);
    return label && label->frameShape() != QFrame::NoFrame ? Bevel::Inset : Bevel::None;
}

void StatusBar::refreshLocks()
{
    const platform::KeyboardLocks locks = platform::keyboardLocks();
    m_panels[1]->setEnabled(locks.numLock);
    m_panels[2]->setEnabled(locks.capsLock);
}

bool StatusBar::numLockShown() const
{
    return m_panels[1]->isEnabled();
}

bool StatusBar::capsLockShown() const
{
    return m_panels[2]->isEnabled();
}

bool StatusBar::eventFilter(QObject* watched, QEvent* event)
{
    for (int i = 0; i < kPanelCount; ++i) {
        if (watched != m_panels[static_cast<size_t>(i)])
            continue;
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const bool inside =
                m_panels[static_cast<size_t>(i)]->rect().contains(mouse->position().toPoint());
            if (mouse->button() == Qt::LeftButton && !std::exchange(m_releaseEndsDoubleClick, false) &&
                inside)
                emit panelClick(i + 1);
        } else if (event->type() == QEvent::MouseButtonDblClick) {
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                m_releaseEndsDoubleClick = true;
                emit panelDblClick(i + 1);
            }
        }
        break;
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace almarin
