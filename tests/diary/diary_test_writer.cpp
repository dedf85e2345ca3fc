// A second process for the diary tests. As a writer for the kill test it performs a
// stream of appends, edits and deletions on a diary table and tells on standard output
// what it is about to do ("> ...") and, once the call has returned, that it is done
// ("= ..."). Errors are told as "! <error>".
//
//   diary_test_writer open <table>
//       opens the table and tells "opened <rows>"
//   diary_test_writer stream <table> <seed>
//       runs until killed
//   diary_test_writer append <table> <tag> <count>
//       appends <count> records whose text is "<tag> <n>", then ends
//   diary_test_writer tear <table> <row> <date YYYYMMDD or -> <ASCII text> <bytes>
//       edits the row and dies by SIGKILL after the first <bytes> of the new record are
//       in the record, as a kill does when the record spans a page boundary
//
// Line fields are separated by "|": operation, row ("-" for a new record), date
// (YYYYMMDD or "-"), alert (T, F or "-"), text.

#include "diary/dbftable.h"
#include "platform/filesync.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <csignal>
#include <cstdio>
#include <random>
#include <unistd.h>

using namespace almarin;

namespace {

void say(const QString& line)
{
    const QByteArray bytes = line.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

QString describe(const QString& op, int row, const QVector<QVariant>& values)
{
    const QDate date = values.at(0).toDate();
    const QVariant alert = values.at(1);
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(op, row < 0 ? QStringLiteral("-") : QString::number(row),
             date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")) : QStringLiteral("-"),
             alert.isValid() ? (alert.toBool() ? QStringLiteral("T") : QStringLiteral("F"))
                             : QStringLiteral("-"),
             values.at(2).toString());
}

int fail(const QString& error)
{
    say(QStringLiteral("! ") + error);
    return 2;
}

// The edit's write into the record stops after `cut` bytes: the process is killed there.
int tear(DbfTable& table, const QStringList& args)
{
    const int row = args.at(3).toInt();
    const QDate date =
        args.at(4) == u"-" ? QDate() : QDate::fromString(args.at(4), QStringLiteral("yyyyMMdd"));
    const QString text = args.at(5);
    const int cut = args.at(6).toInt();
    const QByteArray record =
        ' ' + (date.isValid() ? date.toString(QStringLiteral("yyyyMMdd")).toLatin1() : QByteArray(8, ' ')) +
        'T' + text.toLatin1().leftJustified(table.fields().at(2).length, ' ');
    // The diary's fields and their widths fix where the record lies.
    const qint64 headerLength = 32 + 32 * table.fields().size() + 1;
    const qint64 pos = headerLength + qint64(row) * record.size();
    const QString path = table.path();
    platform::setFileFaultHook([=](platform::FileOperation op, const QString&, qint64 at) {
        if (op == platform::FileOperation::Write && at == pos) {
            QFile file(path);
            if (file.open(QIODevice::ReadWrite) &&
                ::pwrite(file.handle(), record.constData(), size_t(cut), pos) == cut)
                std::raise(SIGKILL); // the lock goes with the process
        }
        return 0;
    });
    QString error;
    if (!table.update(row, {date, true, text}, &error))
        return fail(error);
    return fail(QStringLiteral("the record was never written"));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3)
        return fail(
            QStringLiteral("usage: open <table> | stream <table> <seed> | append <table> <tag> <count>"));
    QString error;
    auto table = DbfTable::open(args.at(2), TableLayout::diary(), &error);
    if (!table)
        return fail(error);
    if (args.at(1) == QLatin1String("open")) {
        say(QStringLiteral("opened %1").arg(table->rowCount()));
        return 0;
    }
    if (args.size() < 4)
        return fail(QStringLiteral("too few arguments"));
    if (args.at(1) == QLatin1String("tear") && args.size() >= 7)
        return tear(*table, args);

    if (args.at(1) == QLatin1String("append") && args.size() >= 5) {
        const int count = args.at(4).toInt();
        for (int i = 0; i < count; ++i) {
            const QVector<QVariant> values{QDate(2024, 1, 1).addDays(i), false,
                                           QStringLiteral("%1 %2").arg(args.at(3)).arg(i)};
            const int row = table->append(values, &error);
            if (row < 0)
                return fail(error);
            say(describe(QStringLiteral("= A"), row, values));
        }
        return 0;
    }

    std::mt19937 random(args.at(3).toUInt());
    auto below = [&](int n) { return int(random() % unsigned(n)); };
    const QString letters =
        QStringLiteral("aábcčdďeéěfghiíjklmnňoópqrřsštťuúůvwxyýzžAÁČĎÉĚÍŇÓŘŠŤÚŮÝŽ 0123456789.,!?-");
    auto randomValues = [&]() {
        QString text;
        const int length = below(51);
        for (int i = 0; i < length; ++i)
            text += letters.at(below(int(letters.size())));
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        const QDate date = below(10) == 0 ? QDate() : QDate(2000, 1, 1).addDays(below(11000));
        const int alert = below(3);
        return QVector<QVariant>{date, alert == 2 ? QVariant() : QVariant(alert == 1), text};
    };

    QVector<int> alive;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (!table->isDeleted(row))
            alive.append(row);
    }
    say(QStringLiteral("ready"));
    while (true) {
        const int dice = below(100);
        if (alive.size() < 20 || (dice < 45 && alive.size() < 400)) {
            const QVector<QVariant> values = randomValues();
            say(describe(QStringLiteral("> A"), -1, values));
            const int row = table->append(values, &error);
            if (row < 0)
                return fail(error);
            alive.append(row);
            say(describe(QStringLiteral("= A"), row, values));
        } else if (dice < 80) {
            const int row = alive.at(below(int(alive.size())));
            const QVector<QVariant> values = randomValues();
            say(describe(QStringLiteral("> E"), row, values));
            if (!table->update(row, values, &error))
                return fail(error);
            say(describe(QStringLiteral("= E"), row, values));
        } else {
            const int at = below(int(alive.size()));
            const int row = alive.at(at);
            alive.remove(at);
            const QVector<QVariant> none{QDate(), QVariant(), QString()};
            say(describe(QStringLiteral("> D"), row, none));
            if (!table->markDeleted(row, &error))
                return fail(error);
            say(describe(QStringLiteral("= D"), row, none));
        }
    }
}
