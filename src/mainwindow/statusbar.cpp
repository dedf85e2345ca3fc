#include "mainwindow/statusbar.h"

#include "core/datetext.h"
#include "platform/keyboardlocks.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTime>

namespace almarin {

namespace {

// Room for the few pixels by which one time text may outrun another of the same width
// (kerning).
constexpr int kClockSlack = 2;

// Watches every key event of the application for the two lock keys. The lock changes on
// the press or on the release, depending on the lock's state and the system.
class LockKeyWatcher : public QObject
{
  public:
    explicit LockKeyWatcher(StatusBar* bar) : QObject(bar), m_bar(bar) { qApp->installEventFilter(this); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) {
            const int key = static_cast<const QKeyEvent*>(event)->key();
            if (key == Qt::Key_NumLock || key == Qt::Key_CapsLock)
                m_bar->refreshLocks();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    StatusBar* m_bar;
};

// The size a label asks for while it shows `text`; the label keeps its own text.
QSize sizeHintWith(QLabel* label, const QString& text)
{
    const QString shown = label->text();
    if (shown == text)
        return label->sizeHint();
    label->setText(text);
    const QSize hint = label->sizeHint();
    label->setText(shown);
    return hint;
}

} // namespace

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
    fitPanels();

    // The lock keys are read when they change, not polled.
    new LockKeyWatcher(this);
    refreshLocks();
}

void StatusBar::setClockFormat(const QString& format)
{
    if (format == m_clockFormat)
        return;
    m_clockFormat = format;
    fitPanels();
}

QString StatusBar::widestClockText(const QString& format, const QFontMetrics& metrics)
{
    // The width of a time text is the sum of its fields' widths: the widest hour, then the
    // widest minute and second, each found with the others fixed. Minutes and seconds
    // end in the widest digit; their tens are tried one by one.
    int widestDigit = 0;
    for (int digit = 1; digit <= 9; ++digit) {
        if (metrics.horizontalAdvance(QString::number(digit)) >
            metrics.horizontalAdvance(QString::number(widestDigit)))
            widestDigit = digit;
    }
    int hour = 0;
    int minute = widestDigit;
    int second = widestDigit;
    QString widest = FormatTime(QTime(hour, minute, second), format);
    int widestWidth = metrics.horizontalAdvance(widest);
    const auto tryTime = [&](int h, int m, int s) {
        const QString text = FormatTime(QTime(h, m, s), format);
        const int width = metrics.horizontalAdvance(text);
        if (width <= widestWidth)
            return false;
        widest = text;
        widestWidth = width;
        return true;
    };
    for (int h = 1; h < 24; ++h) {
        if (tryTime(h, minute, second))
            hour = h;
    }
    for (int tens = 1; tens <= 5; ++tens) {
        if (tryTime(hour, tens * 10 + widestDigit, second))
            minute = tens * 10 + widestDigit;
    }
    for (int tens = 1; tens <= 5; ++tens)
        tryTime(hour, minute, tens * 10 + widestDigit);
    return widest;
}

// Fixed sizes for every panel: a panel whose text changes then repaints itself alone. The
// hint panel takes the rest of the width.
void StatusBar::fitPanels()
{
    QString key = m_clockFormat;
    for (const QLabel* label : m_panels)
        key +=
            QLatin1Char('|') + label->font().key() + QLatin1Char('|') + QString::number(label->frameWidth());
    if (key == m_fittedFor)
        return;
    m_fittedFor = key;

    QLabel* clock = m_panels[3];
    QSize clockSize = sizeHintWith(clock, widestClockText(m_clockFormat, clock->fontMetrics()));
    clockSize.rwidth() += kClockSlack;
    const QSize numSize = m_panels[1]->sizeHint();
    const QSize capsSize = m_panels[2]->sizeHint();
    const QSize hintSize = sizeHintWith(m_panels[0], QStringLiteral("Ag"));
    const int height =
        qMax(qMax(clockSize.height(), hintSize.height()), qMax(numSize.height(), capsSize.height()));
    m_panels[0]->setFixedHeight(height);
    m_panels[1]->setFixedSize(numSize.width(), height);
    m_panels[2]->setFixedSize(capsSize.width(), height);
    clock->setFixedSize(clockSize.width(), height);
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
    if (QLabel* label = panel(number)) {
        label->setFrameShape(bevel == Bevel::Inset ? QFrame::Panel : QFrame::NoFrame);
        fitPanels();
    }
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

bool StatusBar::event(QEvent* event)
{
    const bool handled = QStatusBar::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::WindowActivate:
        // The locks may have changed while another program had the keyboard.
        refreshLocks();
        break;
    case QEvent::FontChange:
    case QEvent::StyleChange:
        // The panels have taken the new font before the bar hears of it.
        fitPanels();
        break;
    default:
        break;
    }
    return handled;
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
        } else if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            // A panel's own font: measured once the panel has taken it.
            QMetaObject::invokeMethod(this, &StatusBar::fitPanels, Qt::QueuedConnection);
        }
        break;
    }
    return QStatusBar::eventFilter(watched, event);
}

} // namespace almarin
