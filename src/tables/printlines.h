#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace almarin {

class RecordSet;

// The text of a print, line by line: what is printed and in which order. Laying the
// lines out on pages is the painter's business.

inline const QString kDiaryPrintTitle = QStringLiteral("Almarin záznamy.");
inline const QString kNameDayPrintTitle = QStringLiteral("Almarin svátky.");

// title + three blanks + "Tisk dne: " + today as "dddd d.mmmm yyyy", first letter capital.
QString PrintHeading(const QString& title, const QDate& today, const QLocale& locale = QLocale());

// A diary record: its date as "ddd dd.mm.yyyy" with a capital first letter, six blanks,
// its text. A record without a date starts with the six blanks.
QString DiaryPrintLine(const QDate& date, const QString& text, const QLocale& locale = QLocale());

// A name-day row: its day as "dd.mm.yy" of `today`'s year, six blanks, the names. A day
// that is no date this year (29.2. outside a leap year) keeps its stored text.
QString NameDayPrintLine(const QString& day, const QString& names, const QDate& today);

// The whole print: the heading, two empty lines, then one line per record of the set in
// the set's order (the current record with its pending edit), read in place: the
// cursor does not move. Diary records are read as date (field 0) and text (field 2),
// name-day rows as day (field 0) and names (field 1).
enum class PrintKind { Diary, NameDays };
QStringList PrintLines(const RecordSet& records, PrintKind kind, const QDate& today,
                       const QLocale& locale = QLocale());

} // namespace almarin
