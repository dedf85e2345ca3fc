#include "tables/statistics.h"

#include "core/datetext.h"

#include <QStringList>

namespace almarin {

namespace {

// The Monday of the week that holds `d` (weeks start on Monday).
QDate mondayOf(const QDate& d)
{
    return d.addDays(1 - d.dayOfWeek());
}

QString withCapital(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

} // namespace

int WeeksFromNewYear(const QDate& d, int year)
{
    // Counting whole weeks between the Mondays on or before each date counts exactly the
    // Mondays after the earlier date up to and including the later one.
    const QDate newYear(year, 1, 1);
    return static_cast<int>(mondayOf(newYear).daysTo(mondayOf(d)) / 7);
}

qint64 DaysFromNewYear(const QDate& d, int year)
{
    return QDate(year, 1, 1).daysTo(d);
}

QString StatisticsText(const QDate& d, const QDate& today, const QString& nameDay, const QLocale& locale)
{
    const int year = today.year();
    const QString yearText = QString::number(year);
    const QStringList lines{
        QStringLiteral("Datum: ") + FormatDate(d, QStringLiteral("d.mmmm yyyy"), locale),
        QStringLiteral("Den: ") + withCapital(FormatDate(d, QStringLiteral("dddd"), locale)),
        QStringLiteral("Pořadí v týdnu: ") + QString::number(d.dayOfWeek()),
        QStringLiteral("Týden od začátku roku ") + yearText + QStringLiteral(": ") +
            QString::number(WeeksFromNewYear(d, year)),
        QStringLiteral("Den od začátku roku ") + yearText + QStringLiteral(": ") +
            QString::number(DaysFromNewYear(d, year)),
        QStringLiteral("Svátek: ") + nameDay,
    };
    return lines.join(QLatin1Char('\n'));
}

} // namespace almarin
