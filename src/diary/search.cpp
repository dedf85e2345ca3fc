/*
 * Plain-text matching and the searches built on it: FindTextFrom hands the search to the record
 * set, ContinuedTextSearch remembers whether its next press goes on from the current record, and
 * the name-day functions turn a day text into a date.
 */
#include "diary/search.h"

#include "diary/recordset.h"

namespace almarin {

bool ContainsText(const QString& value, const QString& text, bool caseSensitive)
{
    if (caseSensitive)
        return value.contains(text, Qt::CaseSensitive);
    // Lower-casing both sides and then comparing exactly is what makes the match ignore case.
    return value.toLower().contains(text.toLower(), Qt::CaseSensitive);
}

int FindTextFrom(const RecordSet& set, int field, const QString& text, bool caseSensitive, int from)
{
    // The set's flag asks for lower-casing, so it is the inverse of caseSensitive.
    return set.findText(field, text, !caseSensitive, from);
}

ContinuedTextSearch::Outcome ContinuedTextSearch::next(RecordSet& set, const QString& text,
                                                       bool caseSensitive)
{
    m_error.clear();
    const int from = m_continue ? set.nextPosition() : 0;
    const int found = FindTextFrom(set, m_field, text, caseSensitive, from);
    if (found < 0) {
        m_continue = false;
        return Outcome::NotFound;
    }
    // A refused move leaves m_continue as it was, so the next press starts where this one did.
    if (!set.moveTo(found)) {
        m_error = set.lastError();
        return Outcome::Failed;
    }
    m_continue = true;
    return Outcome::Found;
}

QString NameDayDateText(const QString& dayText, int year)
{
    const int first = dayText.indexOf(QLatin1Char('.'));
    const int second = first < 0 ? -1 : dayText.indexOf(QLatin1Char('.'), first + 1);
    if (second < 0)
        return QString();
    // For "24.12.2004" the dots sit at 2 and 5, left(6) keeps "24.12." and the year follows.
    return dayText.left(second + 1) + QString::number(year);
}

std::optional<QDate> NameDayDate(const QString& dayText, int year)
{
    const QString text = NameDayDateText(dayText.trimmed(), year);
    const QStringList parts = text.split(QLatin1Char('.'));
    // An empty text (fewer than two dots) splits into one part and is refused here.
    if (parts.size() != 3)
        return std::nullopt;
    bool dayOk = false, monthOk = false;
    const int day = parts.at(0).trimmed().toInt(&dayOk);
    const int month = parts.at(1).trimmed().toInt(&monthOk);
    const QDate date(year, month, day);
    if (!dayOk || !monthOk || !date.isValid())
        return std::nullopt;
    return date;
}

} // namespace almarin
