#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace almarin {

// Formats with the classic pattern letters: d dd ddd dddd, m mm mmm mmmm (minutes right
// after an hour), yy yyyy, h hh, n nn, s ss, literal "." "-" " " ":" "/" and the named
// formats "Long Date" and "Short Date". Day and month names come from the locale; month
// names in their standalone form ("d.mmmm.yyyy" gives 5.leden.2004 in Czech).
QString FormatDateTime(const QDateTime& value, const QString& pattern, const QLocale& locale = QLocale());
QString FormatDate(const QDate& value, const QString& pattern, const QLocale& locale = QLocale());
QString FormatTime(const QTime& value, const QString& pattern, const QLocale& locale = QLocale());

// The locale's short date form, as dates are converted to text in the editors.
QString ShortDateText(const QDate& value, const QLocale& locale = QLocale());

// A date from text: the locale's short date, or a day-and-month text with its trailing
// dot ("24.12.") as that day of `today`'s year. No value for anything else.
std::optional<QDate> DateFromText(const QString& text, const QDate& today, const QLocale& locale = QLocale());

} // namespace almarin
