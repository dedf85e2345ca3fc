/*
 * Formats dates and times by pattern and reads dates the user types. parsePattern cuts a pattern
 * into Pieces: runs of one letter (d, w, m, q, y, h, n, s, in either case), AM/PM markers, and
 * literal text from quotes, backslash escapes or any other character. FormatDateTime prints the
 * pieces in order, and FormatDate and FormatTime pass through it. ShortDateText writes the
 * locale's short form with a four-digit year. DateFromText reads a day and month, three numbers in
 * the locale's order, or the locale's own form.
 */
#include "core/datetext.h"

#include <QRegularExpression>
#include <QStringList>
#include <vector>

namespace almarin {

namespace {

// One piece of a format pattern: a run of one pattern letter, or literal text.
struct Piece
{
    enum Kind { Literal, Day, Weekday, Month, Minute, Quarter, Year, Hour, Second, AmPm };
    Kind kind = Literal;
    // For a letter, the run's length, from 1 up to that letter's limit; for an AM/PM piece, the
    // marker's length 3, 4 or 5, which picks how it is printed.
    int count = 0;
    QString text; // the literal text, or the spelling of an AM/PM marker
};

bool startsWithAt(const QString& pattern, qsizetype at, QLatin1String what, Qt::CaseSensitivity cs)
{
    // mid clips at the pattern's end, so a marker that would run past the end compares unequal.
    return pattern.mid(at, what.size()).compare(what, cs) == 0;
}

// Longest run of `letter` at `at`, at most `limit` long.
int runLength(const QString& pattern, qsizetype at, QChar letter, int limit)
{
    int n = 0;
    // Compares lower-cased, so 'D' and 'd' extend the same run; `letter` must be passed in lower
    // case.
    while (at + n < pattern.size() && n < limit && pattern[at + n].toLower() == letter)
        ++n;
    return n;
}

void appendLiteral(std::vector<Piece>& pieces, const QString& text)
{
    // Neighbouring literal text from quotes, escapes and plain characters merges into one piece.
    if (!pieces.empty() && pieces.back().kind == Piece::Literal)
        pieces.back().text += text;
    else
        pieces.push_back(Piece{Piece::Literal, 0, text});
}

std::vector<Piece> parsePattern(const QString& pattern)
{
    std::vector<Piece> pieces;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        // AM/PM markers, spelled as the output should be.
        if (startsWithAt(pattern, i, QLatin1String("AMPM"), Qt::CaseInsensitive)) {
            // AMPM prints the locale's texts, so no spelling is kept. The markers are tested
            // before the letters, so the 'M' in "AM/PM" is never read as a month.
            pieces.push_back(Piece{Piece::AmPm, 4, QString()});
            i += 4;
            continue;
        }
        if (startsWithAt(pattern, i, QLatin1String("AM/PM"), Qt::CaseInsensitive)) {
            pieces.push_back(Piece{Piece::AmPm, 5, pattern.mid(i, 5)});
            i += 5;
            continue;
        }
        if (startsWithAt(pattern, i, QLatin1String("A/P"), Qt::CaseInsensitive)) {
            pieces.push_back(Piece{Piece::AmPm, 3, pattern.mid(i, 3)});
            i += 3;
            continue;
        }
        if (c == QLatin1Char('"')) {
            // A quote opens literal text that runs to the next quote; an unclosed quote takes the
            // rest of the pattern. Example: d"x"m gives Day, literal x, Month.
            const qsizetype end = pattern.indexOf(QLatin1Char('"'), i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            appendLiteral(pieces, pattern.mid(i + 1, stop - i - 1));
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (c == QLatin1Char('\\')) {
            // A backslash makes the next character literal. A trailing backslash is dropped, and i
            // then passes the size, which ends the loop.
            if (i + 1 < pattern.size())
                appendLiteral(pieces, pattern.mid(i + 1, 1));
            i += 2;
            continue;
        }
        Piece::Kind kind = Piece::Literal;
        // The longest run each letter takes; a longer run starts a new piece, so seven d's give a
        // long date and then a day number, and "qq" gives two quarters.
        int limit = 1;
        if (lower == QLatin1Char('d')) {
            kind = Piece::Day;
            limit = 6;
        } else if (lower == QLatin1Char('w')) {
            kind = Piece::Weekday;
            limit = 2;
        } else if (lower == QLatin1Char('m')) {
            kind = Piece::Month;
            limit = 4;
        } else if (lower == QLatin1Char('q')) {
            kind = Piece::Quarter;
        } else if (lower == QLatin1Char('y')) {
            kind = Piece::Year;
            limit = 4;
        } else if (lower == QLatin1Char('h')) {
            kind = Piece::Hour;
            limit = 2;
        } else if (lower == QLatin1Char('n')) {
            kind = Piece::Minute;
            limit = 2;
        } else if (lower == QLatin1Char('s')) {
            kind = Piece::Second;
            limit = 2;
        }
        if (kind == Piece::Literal) {
            appendLiteral(pieces, QString(c));
            ++i;
            continue;
        }
        int count = runLength(pattern, i, lower, limit);
        if (kind == Piece::Year && count == 3)
            count = 2; // "yyy" is "yy" followed by "y"
        pieces.push_back(Piece{kind, count, QString()});
        i += count;
    }
    // "m" and "mm" right after an hour, with only literal text between, are minutes.
    const Piece* previous = nullptr;
    for (Piece& piece : pieces) {
        if (piece.kind == Piece::Literal)
            continue;
        // Example: "h:mm" gives Hour, literal ":", Minute. In "hh dd mm" the Day in between keeps
        // "mm" a month, and "mmm" after an hour stays a month name.
        if (piece.kind == Piece::Month && piece.count <= 2 && previous && previous->kind == Piece::Hour)
            piece.kind = Piece::Minute;
        previous = &piece;
    }
    return pieces;
}

QString twoDigits(int value)
{
    // Padded with zeros to at least two digits; a wider value keeps all its digits.
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString longDateText(const QDate& date, const QLocale& locale)
{
    return locale.toString(date, QLocale::LongFormat);
}

// Week of the year counted from the week that holds 1 January, weeks starting on Sunday.
int weekOfYear(const QDate& date)
{
    const QDate newYear(date.year(), 1, 1);
    const int offset = newYear.dayOfWeek() % 7; // Sunday 0 … Saturday 6
    // Example: 1 January on a Wednesday has offset 3, so 5 January, a Sunday, gives (4 + 3) / 7 +
    // 1 = 2.
    return (date.dayOfYear() - 1 + offset) / 7 + 1;
}

bool isNamed(const QString& pattern, QLatin1String name)
{
    // Trimmed and compared without case, so " long date " matches too.
    return pattern.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

// A two-digit year: 00 to 29 stand for 2000 to 2029, 30 to 99 for 1930 to 1999.
int fullYear(int year, int digits)
{
    // Only a year written with three or more digits passes unchanged; a one-digit year is mapped
    // like a two-digit one, so 5 becomes 2005.
    if (digits > 2)
        return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

// The order of day, month and year in the locale's short date form, as a text like "dMy".
QString fieldOrder(const QLocale& locale)
{
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    QString order;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (quoted)
            continue;
        // A lower-case 'm' counts as the month too. Quoted text is skipped and only the first of
        // each letter is kept, so "dd.MM.yyyy" gives "dMy".
        const QChar f = c == QLatin1Char('m') ? QLatin1Char('M') : c;
        if ((f == QLatin1Char('d') || f == QLatin1Char('M') || f == QLatin1Char('y')) && !order.contains(f))
            order += f;
    }
    // A form that lacks any of the three fields falls back to day, month, year.
    return order.size() == 3 ? order : QStringLiteral("dMy");
}

QString withFullYear(QString format)
{
    // Matches exactly two y's that are not part of a longer run, so "yyyy" stays as it is and
    // "dd.MM.yy" becomes "dd.MM.yyyy".
    static const QRegularExpression shortYear(QStringLiteral("(?<!y)yy(?!y)"));
    return format.replace(shortYear, QStringLiteral("yyyy"));
}

} // namespace

QString FormatDateTime(const QDateTime& value, const QString& pattern, const QLocale& locale)
{
    const QDate date = value.date();
    // An invalid time counts as midnight, so a date alone still formats; an invalid date gives an
    // empty text.
    const QTime time = value.time().isValid() ? value.time() : QTime(0, 0);
    if (!date.isValid())
        return QString();
    // The named forms are checked before parsing, so their letters are never read as pattern
    // letters.
    if (isNamed(pattern, QLatin1String("Long Date")))
        return longDateText(date, locale);
    if (isNamed(pattern, QLatin1String("Short Date")))
        return ShortDateText(date, locale);

    const std::vector<Piece> pieces = parsePattern(pattern);
    // One AM/PM marker anywhere in the pattern puts every hour piece on the 12-hour clock.
    bool twelveHours = false;
    for (const Piece& piece : pieces)
        twelveHours = twelveHours || piece.kind == Piece::AmPm;

    QString out;
    for (const Piece& piece : pieces) {
        switch (piece.kind) {
        case Piece::Literal:
            out += piece.text;
            break;
        case Piece::Day:
            // d and dd give the day number, ddd and dddd the weekday's name, five d's the short
            // date, and six the long date.
            if (piece.count == 1)
                out += QString::number(date.day());
            else if (piece.count == 2)
                out += twoDigits(date.day());
            else if (piece.count == 3)
                out += locale.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (piece.count == 4)
                out += locale.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (piece.count == 5)
                out += ShortDateText(date, locale);
            else
                out += longDateText(date, locale);
            break;
        case Piece::Weekday:
            // A single w gives the weekday with Sunday 1 through Saturday 7, since dayOfWeek gives
            // Sunday 7 and Monday 1; ww gives the week of the year.
            out += QString::number(piece.count == 1 ? date.dayOfWeek() % 7 + 1 : weekOfYear(date));
            break;
        case Piece::Month:
            // m and mm give the month's number, mmm and mmmm its short and long stand-alone names.
            if (piece.count == 1)
                out += QString::number(date.month());
            else if (piece.count == 2)
                out += twoDigits(date.month());
            else
                out += locale.standaloneMonthName(date.month(), piece.count == 3 ? QLocale::ShortFormat
                                                                                 : QLocale::LongFormat);
            break;
        case Piece::Quarter:
            // Example: August, month 8, gives 7 / 3 + 1 = 3.
            out += QString::number((date.month() - 1) / 3 + 1);
            break;
        case Piece::Year:
            // A single y gives the day of the year, not the year.
            if (piece.count == 1)
                out += QString::number(date.dayOfYear());
            else if (piece.count == 2)
                out += twoDigits(((date.year() % 100) + 100) % 100);
            else
                out += QString::number(date.year());
            break;
        case Piece::Hour: {
            int hour = time.hour();
            if (twelveHours) {
                // Example: hour 0 becomes 12, and hour 13 becomes 1.
                hour %= 12;
                if (hour == 0)
                    hour = 12;
            }
            out += piece.count == 1 ? QString::number(hour) : twoDigits(hour);
            break;
        }
        case Piece::Minute:
            out += piece.count == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            break;
        case Piece::Second:
            out += piece.count == 1 ? QString::number(time.second()) : twoDigits(time.second());
            break;
        case Piece::AmPm: {
            const bool morning = time.hour() < 12;
            if (piece.count == 4) {
                out += morning ? locale.amText() : locale.pmText();
            } else {
                // "AM/PM" or "A/P": the part before or after the slash, as spelled.
                const qsizetype slash = piece.text.indexOf(QLatin1Char('/'));
                // Example: "a/p" at 15:00 prints "p", so the case of the marker as written carries
                // into the output.
                out += morning ? piece.text.left(slash) : piece.text.mid(slash + 1);
            }
            break;
        }
        }
    }
    return out;
}

QString FormatDate(const QDate& value, const QString& pattern, const QLocale& locale)
{
    // A date alone formats at midnight.
    return FormatDateTime(QDateTime(value, QTime(0, 0)), pattern, locale);
}

QString FormatTime(const QTime& value, const QString& pattern, const QLocale& locale)
{
    if (!value.isValid())
        return QString();
    // A time alone stands on the day that date arithmetic counts from.
    return FormatDateTime(QDateTime(QDate(1899, 12, 30), value), pattern, locale);
}

QString ShortDateText(const QDate& value, const QLocale& locale)
{
    if (!value.isValid())
        return QString();
    // Always with the full year, so that the text reads back as the same date.
    return locale.toString(value, withFullYear(locale.dateFormat(QLocale::ShortFormat)));
}

std::optional<QDate> DateFromText(const QString& text, const QDate& today, const QLocale& locale)
{
    const QString trimmed = text.trimmed();
    // Blank text or spaces alone give no date.
    if (trimmed.isEmpty())
        return std::nullopt;

    // Day and month with the trailing dot ("24.12."): that day of today's year.
    static const QRegularExpression dayAndMonth(QStringLiteral("^(\\d{1,2})\\.\\s*(\\d{1,2})\\.$"));
    if (const QRegularExpressionMatch m = dayAndMonth.match(trimmed); m.hasMatch()) {
        // QDate takes year, month, day, so the second number is the month; an impossible day such
        // as "31.2." gives no date.
        const QDate date(today.year(), m.captured(2).toInt(), m.captured(1).toInt());
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }

    // Three numbers in the order of the locale's short date ("5.1.2004", "05.01.04",
    // "5. 1. 2004", "1/5/2004").
    static const QRegularExpression numeric(
        QStringLiteral("^(\\d{1,4})\\s*[./-]\\s*(\\d{1,4})\\s*[./-]\\s*(\\d{1,4})$"));
    if (const QRegularExpressionMatch m = numeric.match(trimmed); m.hasMatch()) {
        const QString order = fieldOrder(locale);
        int day = 0, month = 0, year = 0;
        // Each number goes to the field at its place in the locale's order. Day and month take at
        // most two digits, and the year takes one, two or four. Example: with "dMy", "5.1.04"
        // gives 5 January 2004.
        for (int i = 0; i < 3; ++i) {
            const QString field = m.captured(i + 1);
            const int number = field.toInt();
            if (order[i] == QLatin1Char('d')) {
                if (field.size() > 2)
                    return std::nullopt;
                day = number;
            } else if (order[i] == QLatin1Char('M')) {
                if (field.size() > 2)
                    return std::nullopt;
                month = number;
            } else {
                if (field.size() == 3)
                    return std::nullopt;
                year = fullYear(number, int(field.size()));
            }
        }
        // An impossible combination, such as month 13, gives no date.
        const QDate date(year, month, day);
        return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
    }

    // The locale's own short form, where it is not all digits.
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The full-year form is tried first. When only the locale's own form reads the text and that
    // form has a two-digit year, the year's last two digits are mapped by the 00 to 29 rule, so a
    // year ending in 05 becomes 2005.
    QDate date = locale.toDate(trimmed, withFullYear(format));
    if (!date.isValid()) {
        date = locale.toDate(trimmed, format);
        if (date.isValid() && format != withFullYear(format))
            date = QDate(fullYear(date.year() % 100, 2), date.month(), date.day());
    }
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

} // namespace almarin
