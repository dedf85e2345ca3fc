#pragma once

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace almarin {

class RecordSet;

// The Monday on or before the date.
QDate WeekStart(const QDate& date);

// The week number of a date, counted from 1 January of `year` (the current year): the
// Mondays after that 1 January up to and with the date; for an earlier date, minus the
// Mondays after the date up to and with that 1 January. The week of 1 January is 0.
int WeekNumber(const QDate& date, int year);

// The names of the seven days from `weekStart` in the name-day table (field 0 the day
// text, field 1 the names), read in place without moving its cursor. The walk finds the
// row whose day is `weekStart` in `year`, then takes the rows that follow in table order,
// passing over rows that are no date in `year` (29.2. in a common year). A day without a
// row (a week that crosses New Year) has no value.
std::array<std::optional<QString>, 7> WeekNames(const RecordSet& nameDays, const QDate& weekStart, int year);

} // namespace almarin
