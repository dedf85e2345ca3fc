#pragma once

#include <QCalendarWidget>
#include <QColor>
#include <QDate>
#include <QWidget>

class QComboBox;
class QSpinBox;
class QToolButton;

namespace almarin::platform {

class CalendarGrid;

// The month calendar of the main window: a title with month and year selectors over a
// grid of the month's days. Its value is one date; day, month and year can be read and
// set separately, and a day that the target month lacks becomes the month's last day.
//
// A change that the user makes (a click on a day, the keyboard, the selectors, the mouse
// wheel) emits beforeUpdate(new date) while value() still holds the old date, then
// afterUpdate() once value() holds the new one, and after a click on a day clicked().
// Changes made through the setters emit none of these.
//
// The look takes the stored integers of the settings: first day of the week 1 (Sunday)
// to 7 (Saturday); day-name length 0 short, 1 medium, 2 long; cell look 0 flat,
// 1 raised, 2 sunken; month-name length 0 short, 2 long. A setter refuses a value out of
// its range (false, nothing changes). Dates run from 1 January 1900 to 31 December 9999.
class MonthCalendar : public QWidget
{
    Q_OBJECT

  public:
    explicit MonthCalendar(QWidget* parent = nullptr);
    ~MonthCalendar() override;

    static QDate minimumDate();
    static QDate maximumDate();

    QDate value() const { return m_value; }
    bool setValue(const QDate& date);
    int day() const { return m_value.day(); }
    bool setDay(int day);
    int month() const { return m_value.month(); }
    bool setMonth(int month);
    int year() const { return m_value.year(); }
    bool setYear(int year);

    int firstDay() const { return m_firstDay; }
    bool setFirstDay(int firstDay);
    int dayLength() const { return m_dayLength; }
    bool setDayLength(int dayLength);
    int gridCellEffect() const { return m_gridCellEffect; }
    bool setGridCellEffect(int effect);
    int monthLength() const { return m_monthLength; }
    bool setMonthLength(int monthLength);
    bool showDays() const { return m_showDays; }
    void setShowDays(bool show);
    bool showTitle() const { return m_showTitle; }
    void setShowTitle(bool show);
    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor& colour);

    // The grid of days and the title's parts, for fonts, tool tips and tests.
    QCalendarWidget* grid() const;
    QWidget* title() const { return m_title; }
    QComboBox* monthSelector() const { return m_monthSelector; }
    QSpinBox* yearSelector() const { return m_yearSelector; }

  signals:
    void beforeUpdate(QDate newDate);
    void afterUpdate();
    void clicked();
    void escapePressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void userChange(const QDate& date);
    void showValue();
    void applyDayNames();
    void applyMonthNames();
    void applyColours();

    CalendarGrid* m_grid = nullptr;
    QWidget* m_title = nullptr;
    QToolButton* m_previous = nullptr;
    QToolButton* m_next = nullptr;
    QComboBox* m_monthSelector = nullptr;
    QSpinBox* m_yearSelector = nullptr;

    QDate m_value;
    int m_firstDay = 2;
    int m_dayLength = 1;
    int m_gridCellEffect = 0;
    int m_monthLength = 2;
    bool m_showDays = true;
    bool m_showTitle = true;
    QColor m_backColor;
    bool m_showing = false;
    int m_wheelDelta = 0;
};

} // namespace almarin::platform
