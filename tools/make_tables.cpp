// Writes the two tables that ship with the diary into a folder:
//   Deník.dbf   the empty diary (DATUM D 8, UPOZORNIT L 1, ZÁZNAM C 50)
//   Svákty.dbf  one row per day of a leap year, 1.1. to 31.12. (DATUM C 6, SVÁTEK C)
// Both are written through the diary's own table engine, the name days from the same
// table that the main window shows.
//
// Usage: make_tables <folder> [--date yyyy-mm-dd]
//
// The output is the same on every run: the engine stamps the header with "today" from the
// program's clock, and the tool sets that clock to a fixed date (the one given, or
// kDefaultStamp). The files must not exist yet.

#include "core/datafolder.h"
#include "diary/dbftable.h"
#include "namedays/namedays.h"
#include "platform/clock.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

using namespace almarin;

namespace {

// The date stamped into the headers of the shipped tables.
const QDate kDefaultStamp(2026, 1, 1);

constexpr int kDiaryTextWidth = 50;
constexpr int kDayTextWidth = 6; // "31.12."

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

bool writeDiary(const QString& path, QString* error)
{
    const QList<FieldDefinition> fields = {
        {QStringLiteral("DATUM"), FieldType::Date, 8},
        {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
        {QStringLiteral("ZÁZNAM"), FieldType::Character, kDiaryTextWidth},
    };
    return DbfTable::create(path, fields, kLanguageDriverCp1250, error);
}

bool writeNameDays(const QString& path, QString* error)
{
    // Every day of a leap year in calendar order, 29 February included.
    QList<QPair<QString, QString>> rows;
    int widest = 1;
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 31; ++day) {
            const QString names = NameDayFor(month, day);
            if (names.isNull())
                continue;
            rows.append({QStringLiteral("%1.%2.").arg(day).arg(month), names});
            // The code page is a single-byte one: one character is one byte in the file.
            widest = qMax(widest, int(names.size()));
        }

    const QList<FieldDefinition> fields = {
        {QStringLiteral("DATUM"), FieldType::Character, kDayTextWidth},
        {QStringLiteral("SVÁTEK"), FieldType::Character, widest},
    };
    if (!DbfTable::create(path, fields, kLanguageDriverCp1250, error))
        return false;
    const std::unique_ptr<DbfTable> table = DbfTable::open(path, TableLayout::nameDays(), error);
    if (!table)
        return false;
    for (const auto& [dayText, names] : rows)
        if (table->append({dayText, names}, error) < 0)
            return false;
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);

    QDate stamp = kDefaultStamp;
    const int dateOption = int(args.indexOf(QStringLiteral("--date")));
    if (dateOption >= 0) {
        if (dateOption + 1 >= args.size()) {
            err() << "make_tables: --date needs a date (yyyy-mm-dd)\n";
            return 2;
        }
        stamp = QDate::fromString(args.at(dateOption + 1), Qt::ISODate);
        if (!stamp.isValid()) {
            err() << "make_tables: not a date: " << args.at(dateOption + 1) << "\n";
            return 2;
        }
        args.remove(dateOption, 2);
    }
    if (args.size() != 1) {
        err() << "usage: make_tables <folder> [--date yyyy-mm-dd]\n";
        return 2;
    }

    const QDir folder(args.first());
    if (!folder.exists()) {
        err() << "make_tables: no such folder: " << QDir::toNativeSeparators(folder.path()) << "\n";
        return 1;
    }
    platform::setClock(std::make_unique<platform::FakeClock>(stamp.startOfDay()));

    QString error;
    const QString diary = folder.filePath(kDiaryFileName);
    const QString nameDays = folder.filePath(kNameDayFileName);
    for (const QString& path : {diary, nameDays})
        if (QFile::exists(path)) {
            err() << "make_tables: " << QDir::toNativeSeparators(path) << " exists already\n";
            return 1;
        }
    if (!writeDiary(diary, &error) || !writeNameDays(nameDays, &error)) {
        err() << "make_tables: " << error << "\n";
        return 1;
    }
    return 0;
}
