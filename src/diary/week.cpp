#include "diary/week.h"

#include "diary/recordset.h"
#include "diary/search.h"

namespace almarin {

namespace {

// Mondays from a fixed Monday up to the date, so that their difference counts the
// Mondays between two dates.
qint64 MondaysUpTo(const QDate& date)
{
    const qint64 fromMonday = date.toJulianDay() - QDate(2024, 1, 1).toJulianDay();
    return fromMonday >= 0 ? fromMonday / 7 : -((-fromMonday + 6) / 7);
}

} // namespace

QDate WeekStart(const QDate& date)
{
    return date.addDays(1 - date.dayOfWeek());
}

int WeekNumber(const QDate& date, int year)
{
    const QDate newYear(year, 1, 1);
    return int(MondaysUpTo(date) - MondaysUpTo(newYear));
}

std::array<std::optional<QString>, 7> WeekNames(const RecordSet& nameDays, const QDate& weekStart, int year)
{
    std::array<std::optional<QString>, 7> names;
    const int rows = nameDays.recordCount();
    int position = 0;
    while (position < rows && NameDayDate(nameDays.valueAt(position, 0).toString(), year) != weekStart)
        ++position;
    for (int day = 0; day < 7 && position < rows; ++position) {
        if (!NameDayDate(nameDays.valueAt(position, 0).toString(), year))
            continue; // no day of this year
        names[day++] = nameDays.valueAt(position, 1).toString();
    }
    return names;
}

} // namespace almarin
