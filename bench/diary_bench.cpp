// The diary engine on a 100,000-record diary: opening, lookups of a date, a full scan
// of the record texts, and the three writes with their flushes to the disk.
//
// The table lives in a temporary folder (ALMARIN_BENCH_DIR chooses another one, so that
// the writes can be measured on the disk that will hold the diary).

#include "diary/dbftable.h"
#include "diary/recordset.h"

#include <QFile>
#include <QStringMatcher>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>

using namespace almarin;

namespace {

// The diary's size: BM_FindFirst's missing date lies ten days past the last record, BM_Edit wraps
// its rows modulo this count and BM_Delete runs out of rows after this many iterations.
constexpr int kRecords = 100000;
// With one record per day from here, the 100,000th record falls in 2023, before the 2030 date that
// BM_Append writes.
const QDate kFirstDay(1750, 1, 1);

// One diary for all benchmarks, written record by record in one go.
class Diary
{
  public:
    static Diary& instance()
    {
        // Built on first use, so the first benchmark to ask pays for writing the diary, before its
        // timed loop; the temporary folder goes when the program ends.
        static Diary diary;
        return diary;
    }
    const QString& path() const { return m_path; }
    // A fresh copy for the benchmarks that write.
    QString copy(const QString& name) const
    {
        const QString target = m_dir->filePath(name);
        // QFile::copy does not overwrite an existing file, so the copy left by an earlier run of
        // the same benchmark is removed first.
        QFile::remove(target);
        QFile::copy(m_path, target);
        return target;
    }

  private:
    Diary()
    {
        // When the variable is unset, the folder is made in the system's temporary location.
        const QByteArray base = qgetenv("ALMARIN_BENCH_DIR");
        m_dir = base.isEmpty()
                    ? std::make_unique<QTemporaryDir>()
                    : std::make_unique<QTemporaryDir>(QString::fromLocal8Bit(base) + "/diary-XXXXXX");
        m_path = m_dir->filePath(QStringLiteral("Deník.dbf"));
        QString error;
        // Only the empty table with its header is made through the engine; the records are then
        // written as raw bytes, which is much faster than 100,000 appends.
        if (!DbfTable::create(m_path,
                              {{QStringLiteral("DATUM"), FieldType::Date, 8},
                               {QStringLiteral("UPOZORNIT"), FieldType::Logical, 1},
                               {QStringLiteral("ZÁZNAM"), FieldType::Character, 50}},
                              kLanguageDriverCp1250, &error))
            qFatal("%s", qPrintable(error));
        // Czech sentences in CP1250, one record per day.
        const QList<QByteArray> words = {"P\xF8\xEDli\x9A",
                                         "\x9Elu\x9Do\x75\xE8k\xFD",
                                         "k\xF9\xF2",
                                         "\xFAp\xECl",
                                         "\x9F\xE1\x62\x65lsk\xE9",
                                         "\xF3\x64y",
                                         "porada",
                                         "n\xE1\x6Bup",
                                         "l\xE9\x6B\x61\xF8",
                                         "v\xFDlet"};
        // A fixed seed, so every run writes the same texts.
        std::mt19937 random(7);
        QByteArray records;
        // Each record is 60 bytes (1 deletion flag, 8 date, 1 logical, 50 text), and one more byte
        // for the end mark.
        records.reserve(qsizetype(kRecords) * 60 + 1);
        for (int i = 0; i < kRecords; ++i) {
            QByteArray text;
            // Words are added until the text has at least 35 bytes; leftJustified then pads or
            // cuts it to exactly the 50 bytes of ZÁZNAM.
            while (text.size() < 35)
                text += words.at(int(random() % words.size())) + ' ';
            // A space as the first byte marks the record as not deleted.
            records += ' ';
            records += kFirstDay.addDays(i).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            // Every seventh record, starting with the first, carries the alert mark.
            records += i % 7 == 0 ? 'T' : 'F';
            records += text.leftJustified(50, ' ', true);
        }
        // The end-of-file mark after the last record.
        records += '\x1A';
        QFile file(m_path);
        // The records start on the empty table's last byte, overwriting it, so the mark written
        // above becomes the file's last byte.
        if (!file.open(QIODevice::ReadWrite) || !file.seek(file.size() - 1) ||
            file.write(records) != records.size())
            qFatal("cannot write the diary");
        const quint32 count = kRecords;
        // The header's record count, least significant byte first: 100,000 is 0x000186A0, written
        // as A0 86 01 00.
        char bytes[4] = {char(count & 0xFF), char((count >> 8) & 0xFF), char((count >> 16) & 0xFF),
                         char(count >> 24)};
        if (!file.seek(4) || file.write(bytes, 4) != 4)
            qFatal("cannot write the diary");
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void BM_OpenTable(benchmark::State& state)
{
    const QString path = Diary::instance().path();
    for (auto _ : state) {
        QString error;
        // The table is opened anew each iteration and closed when the iteration ends, so each
        // iteration times one full open.
        auto table = DbfTable::open(path, TableLayout::diary(), &error);
        if (!table)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(table);
    }
}
BENCHMARK(BM_OpenTable)->Unit(benchmark::kMillisecond);

void BM_OpenRecordSet(benchmark::State& state)
{
    const QString path = Diary::instance().path();
    for (auto _ : state) {
        QString error;
        auto set = RecordSet::open(path, TableLayout::diary(), &error);
        if (!set)
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(set);
    }
}
BENCHMARK(BM_OpenRecordSet)->Unit(benchmark::kMillisecond);

// Lookup of a date: 0 the first record, 1 a middle one, 2 the last, 3 a date without one.
void BM_FindFirst(benchmark::State& state)
{
    QString error;
    auto set = RecordSet::open(Diary::instance().path(), TableLayout::diary(), &error);
    if (!set) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QDate dates[] = {kFirstDay, kFirstDay.addDays(kRecords / 2), kFirstDay.addDays(kRecords - 1),
                           kFirstDay.addDays(kRecords + 10)};
    // The argument picks the date: 0, 1 and 2 are dates of existing records; 3 is ten days after
    // the last one.
    const QDate date = dates[state.range(0)];
    // Only the missing date must give false; any other result skips the benchmark as wrong.
    const bool expected = state.range(0) != 3;
    for (auto _ : state) {
        if (set->findFirst(date) != expected)
            state.SkipWithError("wrong lookup result");
    }
}
BENCHMARK(BM_FindFirst)
    ->ArgName("first_middle_last_missing")
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond);

// The search for a text: every record's ZÁZNAM read and searched.
void BM_FullTextScanTable(benchmark::State& state)
{
    QString error;
    auto table = DbfTable::open(Diary::instance().path(), TableLayout::diary(), &error);
    if (!table) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    // Case-insensitive, and the same matcher serves every row; the hit count depends on the seeded
    // random texts.
    const QStringMatcher needle(QStringLiteral("Žluťoučký kůň"), Qt::CaseInsensitive);
    for (auto _ : state) {
        int hits = 0;
        // Deleted rows are skipped; column 2 is ZÁZNAM in the layout created above.
        for (int row = 0; row < table->rowCount(); ++row) {
            if (!table->isDeleted(row) && needle.indexIn(table->value(row, 2).toString()) >= 0)
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FullTextScanTable)->Unit(benchmark::kMillisecond);

// The same scan as a window does it, moving the record set from the first record on.
void BM_FullTextScanRecordSet(benchmark::State& state)
{
    QString error;
    auto set = RecordSet::open(Diary::instance().path(), TableLayout::diary(), &error);
    if (!set) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QStringMatcher needle(QStringLiteral("Žluťoučký kůň"), Qt::CaseInsensitive);
    for (auto _ : state) {
        int hits = 0;
        // The pass ends when a move fails or the set reports its end, whichever comes first.
        for (bool more = set->moveFirst(); more && !set->isEof(); more = set->moveNext()) {
            if (needle.indexIn(set->value(2).toString()) >= 0)
                ++hits;
        }
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_FullTextScanRecordSet)->Unit(benchmark::kMillisecond);

std::unique_ptr<DbfTable> openCopy(benchmark::State& state, const QString& name)
{
    QString error;
    // On failure the error is reported and a null table returned, so each caller only has to
    // return.
    auto table = DbfTable::open(Diary::instance().copy(name), TableLayout::diary(), &error);
    if (!table)
        state.SkipWithError(qPrintable(error));
    return table;
}

void BM_Append(benchmark::State& state)
{
    auto table = openCopy(state, QStringLiteral("append.dbf"));
    if (!table)
        return;
    const QVector<QVariant> values{QDate(2030, 1, 1), true,
                                   QStringLiteral("Příliš žluťoučký kůň úpěl ďábelské ódy")};
    for (auto _ : state) {
        QString error;
        // Each iteration adds one record, so the copy grows with the iteration count.
        if (table->append(values, &error) < 0)
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_Append)->Unit(benchmark::kMicrosecond);

void BM_Edit(benchmark::State& state)
{
    auto table = openCopy(state, QStringLiteral("edit.dbf"));
    if (!table)
        return;
    int row = 0;
    for (auto _ : state) {
        QString error;
        const QVector<QVariant> values{kFirstDay.addDays(row), row % 2 == 0,
                                       QStringLiteral("upraveno %1").arg(row)};
        if (!table->update(row, values, &error))
            state.SkipWithError(qPrintable(error));
        // 7919 shares no factor with 100,000, so the rows 0, 7919, 15838, … visit every record
        // once before any repeats, spreading the writes over the file.
        row = (row + 7919) % kRecords;
    }
}
BENCHMARK(BM_Edit)->Unit(benchmark::kMicrosecond);

void BM_Delete(benchmark::State& state)
{
    auto table = openCopy(state, QStringLiteral("delete.dbf"));
    if (!table)
        return;
    int row = 0;
    for (auto _ : state) {
        QString error;
        // Every iteration marks a new row; past the last record there is nothing left to delete,
        // so the loop stops with an error.
        if (row >= kRecords) {
            state.SkipWithError("out of records");
            break;
        }
        if (!table->markDeleted(row++, &error))
            state.SkipWithError(qPrintable(error));
    }
}
BENCHMARK(BM_Delete)->Unit(benchmark::kMicrosecond);

} // namespace

// Supplies main(), which parses the benchmark library's flags and runs every registered benchmark.
BENCHMARK_MAIN();
