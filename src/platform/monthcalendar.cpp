/*
 * Builds a month calendar from a title bar (arrows, a month combo box and a year spin box) above a
 * QCalendarWidget grid, all showing the single date m_value. showValue pushes that date into every
 * part while m_showing is set, so the signals those parts fire are not mistaken for the user's own
 * changes. User actions pass through userChange, which checks the range and emits the before and
 * after signals; the setters change the value silently through setValue. The apply functions
 * rebuild names and colours from the stored settings integers, and a wheel filter on the grid's
 * viewport turns months.
 */
#include "platform/monthcalendar.h"

#include "platform/clock.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>
#include <QWheelEvent>
#include <qdrawutil.h>
#include <utility>

namespace almarin::platform {

namespace {

// One notch of a standard mouse wheel in angleDelta units.
constexpr int kWheelStep = 120;

// The date with the given year and month and the day kept, or the month's last day
// when the month is shorter.
QDate clampedDate(int year, int month, int day)
{
    // Day 1 tests whether the year and month are valid; clampedDate(2023, 2, 31) gives 28 February
    // 2023, and in 2024 it gives the 29th.
    const QDate first(year, month, 1);
    if (!first.isValid())
        return QDate();
    return QDate(year, month, qMin(day, first.daysInMonth()));
}

bool inRange(const QDate& date)
{
    return date.isValid() && date >= MonthCalendar::minimumDate() && date <= MonthCalendar::maximumDate();
}

QString capitalised(QString text)
{
    // Only the first character is raised, because some locales give lowercase stand-alone month
    // names.
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

// The grid of days: Qt's calendar without its own navigation bar, with raised or sunken
// cells drawn over the plain ones.
class CalendarGrid : public QCalendarWidget
{
  public:
    explicit CalendarGrid(QWidget* parent) : QCalendarWidget(parent) {}

    // Effect 0 shows Qt's grid lines; 1 and 2 hide them and draw bevels instead, and the cells are
    // repainted at once.
    void setLook(int effect, const QColor& background)
    {
        m_effect = effect;
        m_background = background;
        setGridVisible(effect == 0);
        if (QWidget* cells = view())
            cells->update();
    }

    QAbstractItemView* view() const
    {
        // The internal table is found by Qt's object name; callers check for null.
        return findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    }

  protected:
    void paintCell(QPainter* painter, const QRect& rect, QDate date) const override
    {
        // Qt draws the day and the selection first, and the bevel is drawn over them.
        QCalendarWidget::paintCell(painter, rect, date);
        if (m_effect == 0)
            return;
        // A palette made from the cell colour gives the light and dark edges of the bevel.
        const QPalette bevel(m_background);
        // Sunken when the effect is 2, raised when it is 1.
        qDrawWinPanel(painter, rect, bevel, m_effect == 2, nullptr);
    }

  private:
    int m_effect = 0;
    QColor m_background;
};

QDate MonthCalendar::minimumDate()
{
    return QDate(1900, 1, 1);
}

QDate MonthCalendar::maximumDate()
{
    return QDate(9999, 12, 31);
}

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent)
{
    const QDate today = clock().today();
    // If today lies outside 1900–9999, the value starts at minimumDate.
    m_value = inRange(today) ? today : minimumDate();
    m_backColor = QGuiApplication::palette().color(QPalette::Button);

    m_title = new QWidget(this);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAutoFillBackground(true);
    m_previous = new QToolButton(m_title);
    m_previous->setObjectName(QStringLiteral("previousMonth"));
    m_previous->setArrowType(Qt::LeftArrow);
    m_previous->setAutoRaise(true);
    // Holding an arrow keeps stepping through the months; without focus, the keyboard stays on the
    // grid.
    m_previous->setAutoRepeat(true);
    m_previous->setFocusPolicy(Qt::NoFocus);
    m_next = new QToolButton(m_title);
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_next->setArrowType(Qt::RightArrow);
    m_next->setAutoRaise(true);
    m_next->setAutoRepeat(true);
    m_next->setFocusPolicy(Qt::NoFocus);
    m_monthSelector = new QComboBox(m_title);
    m_monthSelector->setObjectName(QStringLiteral("monthSelector"));
    m_monthSelector->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_monthSelector->setFocusPolicy(Qt::ClickFocus);
    for (int month = 1; month <= 12; ++month)
        m_monthSelector->addItem(QString(), month);
    m_yearSelector = new QSpinBox(m_title);
    m_yearSelector->setObjectName(QStringLiteral("yearSelector"));
    m_yearSelector->setRange(minimumDate().year(), maximumDate().year());
    // valueChanged fires only when editing ends, not on every typed digit.
    m_yearSelector->setKeyboardTracking(false);
    m_yearSelector->setFocusPolicy(Qt::ClickFocus);

    auto* titleLayout = new QHBoxLayout(m_title);
    titleLayout->setContentsMargins(2, 2, 2, 2);
    titleLayout->setSpacing(4);
    titleLayout->addWidget(m_previous);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_monthSelector);
    titleLayout->addWidget(m_yearSelector);
    titleLayout->addStretch(1);
    titleLayout->addWidget(m_next);

    m_grid = new CalendarGrid(this);
    m_grid->setObjectName(QStringLiteral("grid"));
    m_grid->setNavigationBarVisible(false);
    m_grid->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    m_grid->setDateRange(minimumDate(), maximumDate());
    if (QAbstractItemView* cells = m_grid->view())
        cells->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_title);
    layout->addWidget(m_grid, 1);
    // Focusing the calendar focuses the grid, so the arrow keys move the day.
    setFocusProxy(m_grid);

    connect(m_grid, &QCalendarWidget::selectionChanged, this, [this] {
        // showValue's setSelectedDate also fires selectionChanged; the guard ignores that echo.
        if (!m_showing)
            userChange(m_grid->selectedDate());
    });
    connect(m_grid, &QCalendarWidget::clicked, this, [this](QDate) { emit clicked(); });
    connect(m_monthSelector, qOverload<int>(&QComboBox::activated), this,
            [this](int index) { userChange(clampedDate(m_value.year(), index + 1, m_value.day())); });
    connect(m_yearSelector, qOverload<int>(&QSpinBox::valueChanged), this, [this](int year) {
        // valueChanged also fires for showValue's setValue, hence the guard.
        if (!m_showing)
            userChange(clampedDate(year, m_value.month(), m_value.day()));
    });
    // addMonths shortens the day to the month's end; a result outside the range is refused in
    // userChange.
    connect(m_previous, &QToolButton::clicked, this, [this] { userChange(m_value.addMonths(-1)); });
    connect(m_next, &QToolButton::clicked, this, [this] { userChange(m_value.addMonths(1)); });

    // The settings are applied before showValue fills the title and grid with m_value.
    setFirstDay(m_firstDay);
    applyDayNames();
    applyMonthNames();
    applyColours();
    showValue();
}

MonthCalendar::~MonthCalendar() = default;

QCalendarWidget* MonthCalendar::grid() const
{
    return m_grid;
}

bool MonthCalendar::setValue(const QDate& date)
{
    if (!inRange(date))
        return false;
    m_value = date;
    showValue();
    return true;
}

bool MonthCalendar::setDay(int day)
{
    // Any day up to 31 is accepted and then clamped: 31 in April becomes 30 April.
    if (day < 1 || day > 31)
        return false;
    return setValue(clampedDate(m_value.year(), m_value.month(), day));
}

bool MonthCalendar::setMonth(int month)
{
    if (month < 1 || month > 12)
        return false;
    return setValue(clampedDate(m_value.year(), month, m_value.day()));
}

bool MonthCalendar::setYear(int year)
{
    if (year < minimumDate().year() || year > maximumDate().year())
        return false;
    // A 29 February carried into a non-leap year becomes 28 February.
    return setValue(clampedDate(year, m_value.month(), m_value.day()));
}

bool MonthCalendar::setFirstDay(int firstDay)
{
    if (firstDay < 1 || firstDay > 7)
        return false;
    m_firstDay = firstDay;
    // 1 is Sunday, 2 Monday ... 7 Saturday; Qt counts Monday 1 ... Sunday 7.
    m_grid->setFirstDayOfWeek(firstDay == 1 ? Qt::Sunday : Qt::DayOfWeek(firstDay - 1));
    return true;
}

bool MonthCalendar::setDayLength(int dayLength)
{
    if (dayLength < 0 || dayLength > 2)
        return false;
    m_dayLength = dayLength;
    applyDayNames();
    return true;
}

bool MonthCalendar::setGridCellEffect(int effect)
{
    if (effect < 0 || effect > 2)
        return false;
    m_gridCellEffect = effect;
    applyColours();
    return true;
}

bool MonthCalendar::setMonthLength(int monthLength)
{
    // 1 is refused, so only short (0) or long (2) names exist.
    if (monthLength != 0 && monthLength != 2)
        return false;
    m_monthLength = monthLength;
    applyMonthNames();
    return true;
}

void MonthCalendar::setShowDays(bool show)
{
    m_showDays = show;
    applyDayNames();
}

void MonthCalendar::setShowTitle(bool show)
{
    m_showTitle = show;
    m_title->setVisible(show);
}

void MonthCalendar::setBackColor(const QColor& colour)
{
    // An invalid colour is ignored, and the current colours remain.
    if (!colour.isValid())
        return;
    m_backColor = colour;
    applyColours();
}

void MonthCalendar::userChange(const QDate& date)
{
    // A refused or unchanged date still redisplays m_value, so the selectors snap back; no signal
    // is emitted.
    if (!inRange(date) || date == m_value) {
        showValue();
        return;
    }
    emit beforeUpdate(date);
    m_value = date;
    showValue();
    emit afterUpdate();
}

void MonthCalendar::showValue()
{
    // The previous flag is saved and restored, so nested calls leave the guard as they found it.
    const bool wasShowing = std::exchange(m_showing, true);
    m_grid->setSelectedDate(m_value);
    m_monthSelector->setCurrentIndex(m_value.month() - 1);
    m_yearSelector->setValue(m_value.year());
    // In January 1900 the previous arrow is disabled, because a month earlier is December 1899.
    m_previous->setEnabled(m_value.addMonths(-1) >= minimumDate());
    m_next->setEnabled(m_value.addMonths(1) <= maximumDate());
    m_showing = wasShowing;
}

void MonthCalendar::applyDayNames()
{
    if (!m_showDays) {
        m_grid->setHorizontalHeaderFormat(QCalendarWidget::NoHorizontalHeader);
        return;
    }
    static constexpr QCalendarWidget::HorizontalHeaderFormat formats[] = {
        QCalendarWidget::SingleLetterDayNames, QCalendarWidget::ShortDayNames, QCalendarWidget::LongDayNames};
    // The setter keeps m_dayLength within 0–2, so the index stays inside the table.
    m_grid->setHorizontalHeaderFormat(formats[m_dayLength]);
}

void MonthCalendar::applyMonthNames()
{
    const QLocale::FormatType format = m_monthLength == 0 ? QLocale::ShortFormat : QLocale::LongFormat;
    for (int month = 1; month <= 12; ++month)
        m_monthSelector->setItemText(month - 1, capitalised(locale().standaloneMonthName(month, format)));
}

void MonthCalendar::applyColours()
{
    // Dark backgrounds get light text, so that the days stay readable; the days of the
    // neighbouring months are drawn halfway between text and background.
    const QColor text = m_backColor.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    const QColor faded((text.red() + m_backColor.red()) / 2, (text.green() + m_backColor.green()) / 2,
                       (text.blue() + m_backColor.blue()) / 2);
    QPalette cells = m_grid->palette();
    cells.setColor(QPalette::Base, m_backColor);
    cells.setColor(QPalette::AlternateBase, m_backColor);
    cells.setColor(QPalette::Window, m_backColor);
    // Active and Inactive get the same text colour, so the days do not change when the window
    // loses focus.
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        cells.setColor(group, QPalette::Text, text);
    cells.setColor(QPalette::Disabled, QPalette::Text, faded);
    m_grid->setPalette(cells);
    QPalette title = m_title->palette();
    title.setColor(QPalette::Window, m_backColor);
    m_title->setPalette(title);
    for (QToolButton* arrow : {m_previous, m_next}) {
        QPalette arrowColours = arrow->palette();
        arrowColours.setColor(QPalette::ButtonText, text);
        arrowColours.setColor(QPalette::WindowText, text);
        arrowColours.setColor(QPalette::Button, m_backColor);
        arrow->setPalette(arrowColours);
    }
    // The look is set last, so the bevel palette uses the new background.
    m_grid->setLook(m_gridCellEffect, m_backColor);
}

void MonthCalendar::keyPressEvent(QKeyEvent* event)
{
    // Keys that the grid and the selectors leave alone go on to the window; Esc is
    // announced as well, for a window that closes on it.
    if (event->key() == Qt::Key_Escape)
        emit escapePressed();
    // The base class passes the key on to the parent widget.
    QWidget::keyPressEvent(event);
}

bool MonthCalendar::eventFilter(QObject* watched, QEvent* event)
{
    // The wheel over the days turns the months, as the selectors do.
    if (event->type() == QEvent::Wheel) {
        // Partial deltas from fine wheels and touchpads add up: 60 plus 60 makes one step.
        m_wheelDelta += static_cast<QWheelEvent*>(event)->angleDelta().y();
        const int steps = m_wheelDelta / kWheelStep;
        if (steps != 0) {
            m_wheelDelta -= steps * kWheelStep;
            // Turning the wheel away (+120) goes back one month; −240 goes two months forward.
            userChange(m_value.addMonths(-steps));
        }
        // Every wheel event is consumed, so the grid never scrolls it itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MonthCalendar::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange) {
        // The grid gets the new locale explicitly, and the month names are rebuilt from it.
        m_grid->setLocale(locale());
        applyMonthNames();
    }
    QWidget::changeEvent(event);
}

} // namespace almarin::platform
