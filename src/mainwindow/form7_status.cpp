// The two timers, the status bar (hints, clock panel) and the statistics text.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/datetext.h"
#include "core/messages.h"
#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "app/windowregistry.h"
#include "mainwindow/statusbar.h"
#include "namedays/namedays.h"
#include "platform/clock.h"
#include "platform/monthcalendar.h"
#include "platform/services.h"
#include "settings/ftool.h"
#include "tables/statistics.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace almarin {

namespace {

const QString kToolTipFormat = QStringLiteral("dddd - d.mmmm yyyy");

QString conversionError(const SettingKey& key, const QString& text)
{
    return QStringLiteral("Neplatná hodnota nastavení %1: \"%2\"").arg(QString::fromUtf8(key.key), text);
}

} // namespace

void Form7::Timer1_Timer()
{
    // 0. Midnight passed: what shows today follows the new date.
    if (const QDate today = platform::clock().today(); today.isValid() && today != m_today)
        followNewDay(today);

    const QDate date = selectedDate();

    // 1. "Dnes" is of no use while today is shown.
    Command1->setEnabled(date != platform::clock().today());

    // 2 and 3 depend on the selected date alone: done again only when it changed.
    if (m_tipDate == date)
        return;

    // 2. The calendar's tool tip: the date with the day name's and the month name's
    // initials raised.
    QString tip = FormatDate(date, kToolTipFormat);
    const qsizetype dot = tip.indexOf(QLatin1Char('.'));
    toolTipDotPosition = int(dot + 1);
    if (!tip.isEmpty())
        tip[0] = tip.at(0).toUpper();
    if (dot >= 0 && dot + 1 < tip.size())
        tip[dot + 1] = tip.at(dot + 1).toUpper();
    if (Calendar1->toolTip() != tip)
        Calendar1->setToolTip(tip);

    // 3. The name day.
    const QString nameDay = NameDayFor(date.month(), date.day());
    if (!nameDay.isNull())
        Label1->setText(nameDay);
    m_tipDate = date;
}

// The caption, today's statistics and the alert follow a new day; the selected day stays
// where the user left it (the "Dnes" button becomes usable by the tick's next step).
void Form7::followNewDay(const QDate& today)
{
    m_today = today;
    writeCaptionDate(today);
    Label4->setText(StatisticsText(today, today, NameDayFor(today.month(), today.day())));
    Command1->setEnabled(selectedDate() != today); // before the alert's message box
    // The alert of a marked record is told once a day.
    alertShown = 0;
    announceTodaysAlert();
}

void Form7::Timer2_Timer()
{
    QString error;
    if (runTimer2Steps(&error)) {
        m_timer2ErrorShown = false;
        return;
    }
    // A lasting failure is reported once; the next tick tries again all the same.
    if (m_timer2ErrorShown)
        return;
    m_timer2ErrorShown = true;
    platform::dialogs().message(
        {ErrorText(error), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::Critical});
}

bool Form7::runTimer2Steps(QString* error)
{
    // 1. The clock.
    if (keys::ShowClock.read() == QLatin1String("1"))
        writeClock();

    // 2. The diary font boxes follow the stored values (the settings dialog writes them).
    const auto follow = [error](const SettingKey& key, QCheckBox* box) {
        const QString text = key.read();
        const std::optional<bool> value = settingToBool(text);
        if (!value) {
            *error = conversionError(key, text);
            return false;
        }
        if (box->isChecked() != *value)
            box->setChecked(*value);
        return true;
    };
    if (!follow(keys::DiaryBold, Check1) || !follow(keys::DiaryItalic, Check3))
        return false;

    // 3. The toolbar window is minimised and restored with this window.
    FTool& tool = WindowRegistry::instance().get<FTool>();
    const Qt::WindowStates own = windowState();
    const bool toolMinimised = tool.windowState().testFlag(Qt::WindowMinimized);
    if (own.testFlag(Qt::WindowMinimized) && !toolMinimised)
        tool.setWindowState(tool.windowState() | Qt::WindowMinimized);
    else if (!own.testFlag(Qt::WindowMinimized) && !own.testFlag(Qt::WindowMaximized) && toolMinimised)
        tool.setWindowState(tool.windowState() & ~Qt::WindowMinimized);
    return true;
}

void Form7::writeClock()
{
    const QString format = keys::StatusTime.read();
    StatusBar1->setClockFormat(format);
    // The time is shown to the second: within one second the text is the one written last.
    const QTime now = platform::clock().now().time();
    const int second = now.isValid() ? now.msecsSinceStartOfDay() / 1000 : -1;
    if (second < 0 || second != m_clockSecond || format != m_clockFormat) {
        m_clockText = FormatTime(now, format);
        m_clockFormat = format;
        m_clockSecond = second;
    }
    StatusBar1->setPanelText(4, m_clockText);
}

void Form7::setHint(const QString& text)
{
    StatusBar1->setPanelText(1, text);
}

void Form7::StatusBar1_PanelClick(int panel)
{
    if (panel != 4)
        return;
    const bool withSeconds = keys::StatusTime.read() == QLatin1String("h.mm.ss");
    keys::StatusTime.write(withSeconds ? QStringLiteral("h.mm") : QStringLiteral("h.mm.ss"));
}

void Form7::StatusBar1_PanelDblClick(int panel)
{
    if (panel != 4)
        return;
    // The clock shows unless the store says "0", as everywhere else; the item's mark
    // follows what the double click made of it.
    const bool showing = keys::ShowClock.read() != QLatin1String("0");
    keys::ShowClock.write(showing ? QStringLiteral("0") : QStringLiteral("1"));
    if (showing)
        StatusBar1->setPanelText(4, QString());
    StatusBar1->setPanelBevel(4, showing ? StatusBar::Bevel::None : StatusBar::Bevel::Inset);
    mnuHodiny->setChecked(!showing);
}

QString Form7::statisticsText() const
{
    const QDate date = selectedDate();
    // The name day of the date itself, which is what the name-day label shows once the
    // timer has looked at the date.
    return StatisticsText(date, platform::clock().today(), NameDayFor(date.month(), date.day()));
}

void Form7::mnuStatistika_Click()
{
    platform::dialogs().message(
        {statisticsText(), kAppTitle, platform::MessageButtons::Ok, platform::MessageIcon::None});
}

} // namespace almarin
