#pragma once

#include <QDate>
#include <QLocale>
#include <QString>

namespace almarin {

// The six-line calendar facts about date `d`: date, day name, day of the week (Monday 1),
// the week and the day counted from 1 January of `today`'s year, and the name day.
// Lines are joined by "\n", with no break after the last line.
QString StatisticsText(const QDate& d, const QDate& today, const QString& nameDay,
                       const QLocale& locale = QLocale());

// Mondays in (1 January of `year`, d]: 1 January itself is not counted, `d` is when it is
// a Monday. Negative when `d` lies before that 1 January.
int WeeksFromNewYear(const QDate& d, int year);

// Days from 1 January of `year` to `d` (0 on 1 January, negative before it).
qint64 DaysFromNewYear(const QDate& d, int year);

} // namespace almarin
