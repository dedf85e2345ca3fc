// What the settings dialog changes in the main window's look.

#include "mainwindow/form7.h"

#include "core/appinfo.h"
#include "core/datetext.h"
#include "mainwindow/statusbar.h"
#include "platform/clock.h"
#include "settings/fset.h"

#include <QAction>
#include <QGroupBox>
#include <QLineEdit>

namespace almarin {

void Form7::applyBackgroundColour(const QColor& colour)
{
    // The colour goes straight to applyBackColour; this name is only the entry the settings dialog
    // calls.
    applyBackColour(colour);
}

void Form7::applyCaption(bool withDate, const QString& format)
{
    // Unlike writeCaptionDate, the caller decides whether the date shows, not the stored setting;
    // the date is always the clock's today, never the selected date.
    if (withDate)
        setWindowTitle(kAppTitle + QStringLiteral("  -  Dnes je: ") +
                       FormatDate(platform::clock().today(), format));
    else
        setWindowTitle(kAppTitle);
}

QString Form7::frameCaptionIn(const QString& format) const
{
    const QDate date = selectedDate();
    QString caption = QStringLiteral("Záznam pro den: ") + FormatDate(date, format);
    // The first record box's text is read back as a date (relative to today); text that fails to
    // parse, or a different day, means the selected date has no shown record, so " Nenalezen." is
    // added.
    const std::optional<QDate> shown = DateFromText(txtFields[0]->text(), platform::clock().today());
    if (!shown || *shown != date)
        caption += QStringLiteral(" Nenalezen.");
    return caption;
}

void Form7::applyFrameCaption(const QString& format)
{
    Frame1->setTitle(frameCaptionIn(format));
}

void Form7::applyClock(bool shown, const QString& format)
{
    // The menu item follows the choice in both cases.
    mnuHodiny->setChecked(shown);
    if (!shown) {
        // Hiding only blanks panel 4 and leaves the stored clock text and format as they were.
        StatusBar1->setPanelText(4, QString());
        return;
    }
    StatusBar1->setClockFormat(format);
    // The panel gets the time at once instead of waiting for the next timer tick.
    m_clockText = FormatTime(platform::clock().now().time(), format);
    m_clockFormat = format;
    m_clockSecond = -1; // the next tick writes afresh in whatever format is stored then
    StatusBar1->setPanelText(4, m_clockText);
}

void Form7::refitAfterFontChange()
{
    // A hidden window is not refitted here; event() refits it on a layout request once it is
    // visible.
    if (isVisible())
        fitToContents();
}

void Form7::Kal_Click()
{
    FSet::openModal(FSet::CalendarTab);
}

void Form7::mnuSetting_Click()
{
    FSet::openModal(FSet::CalendarTab);
}

void Form7::mnuIkony_Click()
{
    FSet::openModal(FSet::IconsTab);
}

void Form7::Ostatní_Click()
{
    FSet::openModal(FSet::OtherTab);
}

void Form7::Tormd_Click()
{
    FSet::openModal(FSet::DateTimeTab);
}

void Form7::Písmo_Click()
{
    FSet::openModal(FSet::FontTab);
}

} // namespace almarin
