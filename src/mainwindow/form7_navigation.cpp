// Moving between days: today, the next and previous day, a pick in the calendar, the
// day slider, the month and year items, and the caption of the record frame.

#include "mainwindow/form7.h"

#include "core/datetext.h"
#include "core/settingkeys.h"
#include "platform/clock.h"
#include "platform/monthcalendar.h"

#include <QLineEdit>
#include <QSlider>

namespace almarin {

QDate Form7::selectedDate() const
{
    return Calendar1->value();
}

void Form7::setSelectedDate(const QDate& date)
{
    Calendar1->setValue(date);
}

QString Form7::frameCaption() const
{
    // The format is read afresh, so that a change in the settings dialog shows at once.
    return frameCaptionIn(keys::DateFormat.read());
}

void Form7::Command1_Click()
{
    setSelectedDate(platform::clock().today());
    FindRecordForSelectedDate();
    afterDayCommand();
}

void Form7::Command2_Click()
{
    setSelectedDate(selectedDate().addDays(1));
    FindRecordForSelectedDate();
    afterDayCommand();
}

void Form7::Command3_Click()
{
    setSelectedDate(selectedDate().addDays(-1));
    FindRecordForSelectedDate();
    afterDayCommand();
}

// A day without a record is no failure: the slider and the focus follow the new day in
// either case, so that the slider always shows the selected day.
void Form7::afterDayCommand()
{
    setSliderDay(Calendar1->day());
    focusSlider();
}

void Form7::Calendar1_AfterUpdate()
{
    // The calendar already holds the picked date: the lookup finds the new day's record.
    FindRecordForSelectedDate();
}

void Form7::Calendar1_Click()
{
    afterDayCommand();
}

void Form7::Slider1_Scroll()
{
    // A day that the month lacks becomes its last day; the slider shows it.
    Calendar1->setDay(Slider1->value());
    if (Slider1->value() != Calendar1->day())
        setSliderDay(Calendar1->day());
    FindRecordForSelectedDate();
}

void Form7::MonthItem_Click(int month)
{
    if (!Calendar1->setMonth(month))
        return;
    setSliderDay(Calendar1->day());
    FindRecordForSelectedDate();
}

void Form7::Nahoru_Click()
{
    if (!Calendar1->setYear(Calendar1->year() + 1))
        return;
    setSliderDay(Calendar1->day());
    FindRecordForSelectedDate();
}

void Form7::Dolu_Click()
{
    if (!Calendar1->setYear(Calendar1->year() - 1))
        return;
    setSliderDay(Calendar1->day());
    FindRecordForSelectedDate();
}

void Form7::setSliderDay(int day)
{
    const bool wasSetting = std::exchange(m_sliderByProgram, true);
    Slider1->setValue(day);
    m_sliderByProgram = wasSetting;
}

void Form7::focusSlider()
{
    if (Slider1->isEnabled())
        Slider1->setFocus(Qt::OtherFocusReason);
}

} // namespace almarin
