// The record table, the name-day table and the diary print over a 100,000-record diary:
// opening and showing the table, a heading sort, "Obnovit", scrolling to the last row
// and deleting it, the name-day table opened on today's row, the print lines of the
// whole diary, and the whole diary written as a PDF with the peak memory beside the
// idle main window's.
//
// Run: build/bench/tables_bench (offscreen unless QT_QPA_PLATFORM says otherwise).

#include "bigdiary.h"

#include "core/datafolder.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/form7.h"
#include "platform/clock.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "tables/datagrid.h"
#include "tables/fdata.h"
#include "tables/fdatagrids.h"
#include "tables/pagepainter.h"
#include "tables/printlines.h"
#include "tables/recordsetmodel.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace almarin;

namespace {

constexpr int kRecords = 100000;

// A /proc/self/status figure in kilobytes.
long statusKb(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(int(qstrlen(name))).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The big diary and the shipped name-day table in a folder of their own, the settings
// store pointed at it, and the main window as the program makes it.
class Setup
{
  public:
    static Setup& instance()
    {
        static Setup setup;
        return setup;
    }
    QString folder() const { return m_dir.path(); }
    Form7& main() { return WindowRegistry::instance().get<Form7>(); }
    std::shared_ptr<RecordSet> records() { return main().recordSet(); }
    long idleRssKb = 0;

  private:
    Setup()
    {
        const QString error = bench::makeBigDiary(folder(), platform::clock().today(), kRecords);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        QFile::copy(DataFilePath(ShippedDataFolder(), kNameDayFileName),
                    DataFilePath(folder(), kNameDayFileName));
        bench::writeStartSettings(m_dir.filePath(QStringLiteral("settings.ini")), folder());
        // No printer: nothing may wait for a print system here.
        platform::services().printer = std::make_unique<platform::PdfPrinter>(folder(), QString());
        main().show();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        idleRssKb = statusKb("VmRSS:");
    }
    QTemporaryDir m_dir;
};

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

std::unique_ptr<FData> openTable()
{
    Setup& setup = Setup::instance();
    auto table = std::make_unique<FData>();
    table->Form_Load(setup.records(), setup.main().Frame1->font(), QStringLiteral("Deník"));
    table->show();
    settle();
    return table;
}

void BM_RecordTableOpen(benchmark::State& state)
{
    Setup::instance();
    for (auto _ : state) {
        std::unique_ptr<FData> table = openTable();
        state.PauseTiming();
        table.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordTableOpen)->Unit(benchmark::kMillisecond);

void BM_HeadingSort(benchmark::State& state)
{
    std::unique_ptr<FData> table = openTable();
    bool descending = false;
    for (auto _ : state) {
        table->DBGrid1->setReleaseShift(descending ? 1 : 0);
        table->DBGrid1_HeadClick(2);
        settle();
        descending = !descending;
    }
}
BENCHMARK(BM_HeadingSort)->Unit(benchmark::kMillisecond);

void BM_Obnovit(benchmark::State& state)
{
    std::unique_ptr<FData> table = openTable();
    for (auto _ : state) {
        table->Obnovit_Click();
        settle();
    }
}
BENCHMARK(BM_Obnovit)->Unit(benchmark::kMillisecond);

void BM_ScrollToLastRowAndDelete(benchmark::State& state)
{
    std::unique_ptr<FData> table = openTable();
    QTableView* view = table->DBGrid1->view();
    for (auto _ : state) {
        const int last = table->DBGrid1->model()->rowCount() - 1;
        view->setCurrentIndex(table->DBGrid1->model()->index(last, 2));
        view->scrollToBottom();
        table->Vymazat_Click();
        settle();
        state.PauseTiming();
        view->scrollToTop();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ScrollToLastRowAndDelete)->Unit(benchmark::kMillisecond)->Iterations(50);

void BM_NameDayTableOnToday(benchmark::State& state)
{
    Setup::instance();
    for (auto _ : state) {
        auto names = std::make_unique<FDataGridS>();
        names->showDay(platform::clock().today());
        names->show();
        settle();
        state.PauseTiming();
        names.reset();
        settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NameDayTableOnToday)->Unit(benchmark::kMillisecond);

void BM_PrintLinesWholeDiary(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    for (auto _ : state)
        benchmark::DoNotOptimize(PrintLines(*setup.records(), PrintKind::Diary, platform::clock().today()));
}
BENCHMARK(BM_PrintLinesWholeDiary)->Unit(benchmark::kMillisecond);

// The whole diary into a PDF file as the no-printer path writes it; the peak resident
// memory (VmHWM, reset before) against the idle main window's resident memory.
void BM_PrintWholeDiaryAsPdf(benchmark::State& state)
{
    Setup& setup = Setup::instance();
    const QString path = QDir(setup.folder()).filePath(QStringLiteral("deník.pdf"));
    long peakKb = 0;
    for (auto _ : state) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
        clear.close();
        const QStringList lines = PrintLines(*setup.records(), PrintKind::Diary, platform::clock().today());
        platform::PdfFile file;
        QString error;
        if (!PaintPages(file.begin(path, QStringLiteral("Almarin záznamy")), lines, &error) || !file.finish())
            state.SkipWithError(qPrintable(error));
        peakKb = std::max(peakKb, statusKb("VmHWM:"));
    }
    state.counters["idle_main_window_MB"] = double(setup.idleRssKb) / 1024.0;
    state.counters["print_peak_MB"] = double(peakKb) / 1024.0;
    state.counters["peak_to_idle"] = setup.idleRssKb > 0 ? double(peakKb) / double(setup.idleRssKb) : 0.0;
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintWholeDiaryAsPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QLocale::setDefault(QLocale(QLocale::Czech, QLocale::Czechia));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    WindowRegistry::instance().unloadAll();
    benchmark::Shutdown();
    return 0;
}
