#include "tables/printlines.h"

#include "app/datetext.h"
#include "diary/recordset.h"

namespace almarin {

namespace {

const QString kSixBlanks = QStringLiteral("      ");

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
    const QString day =
        date.isValid() ? capitalised(FormatDate(date, QStringLiteral("ddd dd.mm.yyyy"), locale)) : QString();
    return day + kSixBlanks + text;
}

QString NameDayPrintLine(const QString& day, const QString& names, const QDate& today)
{
    const std::optional<QDate> date = DateFromText(day.trimmed(), today);
    const QString shown = date ? FormatDate(*date, QStringLiteral("dd.mm.yy")) : day;
    return shown + kSixBlanks + names;
}

QStringList PrintLines(const RecordSet& records, PrintKind kind, const QDate& today, const QLocale& locale)
{
    const QString title = kind == PrintKind::Diary ? kDiaryPrintTitle : kNameDayPrintTitle;
    const int count = records.recordCount() - (records.isNewPending() ? 1 : 0);
    QStringList lines;
    lines.reserve(count + 3);
    lines << PrintHeading(title, today, locale) << QString() << QString();
    for (int position = 0; position < count; ++position) {
        if (kind == PrintKind::Diary)
            lines << DiaryPrintLine(records.valueAt(position, 0).toDate(),
                                    records.valueAt(position, 2).toString(), locale);
        else
            lines << NameDayPrintLine(records.valueAt(position, 0).toString(),
                                      records.valueAt(position, 1).toString(), today);
    }
    return lines;
}

} // namespace almarin
