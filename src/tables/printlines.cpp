/*
 * Builds the text of a print, one string per line: a heading with today's date in long form, two
 * empty lines, then one line per record. Diary records become a capitalised short day name, the
 * date as dd.mm.yyyy, six blanks and the text. Name-day rows become a short date in today's year,
 * six blanks and the names. PrintLines reads the record set by position and builds diary lines
 * with DiaryLineMaker, which gives the same text as DiaryPrintLine without formatting a pattern
 * for each record.
 */
#include "tables/printlines.h"

#include "core/datetext.h"
#include "diary/recordset.h"

namespace almarin {

namespace {

const QString kSixBlanks = QStringLiteral("      ");

// Uppercases only the first character and leaves the rest as given; an empty text comes back
// unchanged.
QString capitalised(QString text)
{
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

QString PrintHeading(const QString& title, const QDate& today, const QLocale& locale)
{
    return title + QStringLiteral("   Tisk dne: ") +
           capitalised(FormatDate(today, QStringLiteral("dddd d.mmmm yyyy"), locale));
}

QString DiaryPrintLine(const QDate& date, const QString& text, const QLocale& locale)
{
    // An invalid date gives an empty day part, so the line starts directly with the six blanks.
    const QString day =
        date.isValid() ? capitalised(FormatDate(date, QStringLiteral("ddd dd.mm.yyyy"), locale)) : QString();
    return day + kSixBlanks + text;
}

QString NameDayPrintLine(const QString& day, const QString& names, const QDate& today)
{
    const std::optional<QDate> date = DateFromText(day.trimmed(), today);
    // When DateFromText finds no date in the stored day, the stored text is printed unchanged in
    // its place.
    const QString shown = date ? FormatDate(*date, QStringLiteral("dd.mm.yy")) : day;
    return shown + kSixBlanks + names;
}

namespace {

// The date part of diary lines, made without parsing the pattern for every record: the
// capitalised short day names are taken once from the pattern itself, the digits are
// written directly. Gives what DiaryPrintLine() gives.
class DiaryLineMaker
{
  public:
    explicit DiaryLineMaker(const QLocale& locale) : m_locale(locale)
    {
        // 1 January 2024 is a Monday, so adding 0 to 6 days yields Monday to Sunday, in the order
        // that dayOfWeek() - 1 indexes.
        const QDate monday(2024, 1, 1);
        for (int day = 0; day < 7; ++day)
            m_dayNames[day] = capitalised(FormatDate(monday.addDays(day), QStringLiteral("ddd"), locale));
    }

    QString line(const QDate& date, const QString& text) const
    {
        QString result;
        // appendDigits writes exactly `width` digits into a buffer of four, so any year that is
        // not four digits goes through the pattern-based DiaryPrintLine instead.
        if (!date.isValid() || date.year() < 1000 || date.year() > 9999)
            return DiaryPrintLine(date, text, m_locale);
        const QString& dayName = m_dayNames[date.dayOfWeek() - 1];
        // The 11 is the blank after the day name plus the ten characters of "dd.mm.yyyy".
        result.reserve(dayName.size() + 11 + kSixBlanks.size() + text.size());
        result += dayName;
        result += QLatin1Char(' ');
        appendDigits(result, date.day(), 2);
        result += QLatin1Char('.');
        appendDigits(result, date.month(), 2);
        result += QLatin1Char('.');
        appendDigits(result, date.year(), 4);
        result += kSixBlanks;
        result += text;
        return result;
    }

  private:
    // Writes the lowest `width` digits from right to left, padded with zeros; for example day 7
    // with width 2 gives "07", and year 2026 with width 4 gives "2026".
    static void appendDigits(QString& out, int number, int width)
    {
        QChar digits[4];
        for (int i = width - 1; i >= 0; --i, number /= 10)
            digits[i] = QChar(u'0' + number % 10);
        out.append(digits, width);
    }

    QLocale m_locale;
    QString m_dayNames[7];
};

} // namespace

QStringList PrintLines(const RecordSet& records, PrintKind kind, const QDate& today, const QLocale& locale)
{
    const QString title = kind == PrintKind::Diary ? kDiaryPrintTitle : kNameDayPrintTitle;
    // While a new record is pending, the count is one lower, so only positions 0 to count-1 are
    // printed.
    const int count = records.recordCount() - (records.isNewPending() ? 1 : 0);
    QStringList lines;
    lines.reserve(count + 3);
    lines << PrintHeading(title, today, locale) << QString() << QString();
    // The maker is built once per print, so the seven day names are formatted once and not once
    // per record.
    const DiaryLineMaker diary(locale);
    for (int position = 0; position < count; ++position) {
        if (kind == PrintKind::Diary)
            lines << diary.line(records.valueAt(position, 0).toDate(),
                                records.valueAt(position, 2).toString());
        else
            lines << NameDayPrintLine(records.valueAt(position, 0).toString(),
                                      records.valueAt(position, 1).toString(), today);
    }
    return lines;
}

} // namespace almarin
