// The search dialog and the week calendar over a diary of 100,000 days:
//
//   RecordSearchMiss      one press of "Najít" in record scope for a text that no record
//                         holds (the whole diary read, the "not found" message answered)
//   RecordSearchFrom/N    the scan that a continued search makes when N records follow
//                         the last match (grows with N, not with the diary)
//   DateSearch            one press of "Najít" in date scope
//   NameDaySearch         one press in name-day scope for the last day of the year
//   WeekOpen              a week window created, loaded and positioned on its Monday, as
//                         the week command does before it shows the window
//
// The diary is written into a temporary folder (on a memory file system when there is
// one); the shipped clip and name-day table are copied beside it.

#include "bigdiary.h"

#include "core/datetext.h"
#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "diary/search.h"
#include "mainwindow/form7.h"
#include "platform/services.h"
#include "tables/fdatagrids.h"
#include "tables/finddial.h"
#include "week/ftyden.h"

#include <QApplication>
#include <QLineEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace almarin;

namespace {

constexpr int kRecords = 100000;

Form7& mainWindow()
{
    return WindowRegistry::instance().get<Form7>();
}

Finddial& searchDialog()
{
    Finddial& dialog = WindowRegistry::instance().get<Finddial>();
    dialog.setMainWindow(&mainWindow());
    static bool loaded = false;
    if (!loaded) {
        dialog.Form_Load();
        loaded = true;
    }
    return dialog;
}

void RecordSearchMiss(benchmark::State& state)
{
    Finddial& dialog = searchDialog();
    dialog.selectScope(Finddial::Scope::Record);
    dialog.Text3->setText(QStringLiteral("tento text v deníku není"));
    for (auto _ : state)
        dialog.ComandOK_Click();
}

void RecordSearchFrom(benchmark::State& state)
{
    const std::shared_ptr<RecordSet> records = mainWindow().recordSet();
    const int from = records->recordCount() - int(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(FindTextFrom(*records, 2, QStringLiteral("tento text není"), false, from));
    state.SetComplexityN(state.range(0));
}

void DateSearch(benchmark::State& state)
{
    Finddial& dialog = searchDialog();
    dialog.selectScope(Finddial::Scope::Date);
    const QDate today = QDate::currentDate();
    int step = 0;
    for (auto _ : state) {
        dialog.Text1->setText(ShortDateText(today.addDays(-(step++ % 5000))));
        dialog.ComandOK_Click();
    }
}

void NameDaySearch(benchmark::State& state)
{
    Finddial& dialog = searchDialog();
    dialog.selectScope(Finddial::Scope::NameDay);
    dialog.Text3->setText(QStringLiteral("silvestr"));
    for (auto _ : state)
        dialog.ComandOK_Click(); // found and "not found" in turn
}

void WeekOpen(benchmark::State& state)
{
    Form7& main = mainWindow();
    for (auto _ : state) {
        FTyden week;
        week.setData(main.recordSet(), NameDayRecords(), main.selectedDate());
        week.Form_Load();
        week.Form_Activate();
        benchmark::DoNotOptimize(week.windowTitle());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));
    platform::services().dialogs = std::make_unique<platform::ScriptedDialogs>();

    QTemporaryDir folder;
    const QDate today = QDate::currentDate();
    const QString error = bench::makeBigDiary(folder.path(), today, kRecords);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot make the diary: %s\n", qPrintable(error));
        return 1;
    }
    const QString shipped = ShippedDataFolder();
    for (const QString& name : {kNameDayFileName, kSearchClipFileName})
        QFile::copy(DataFilePath(shipped, name), DataFilePath(folder.path(), name));
    if (!bench::writeStartSettings(folder.filePath(QStringLiteral("settings.ini")), folder.path())) {
        std::fprintf(stderr, "cannot write the settings store\n");
        return 1;
    }

    benchmark::RegisterBenchmark("RecordSearchMiss", RecordSearchMiss)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("RecordSearchFrom", RecordSearchFrom)
        ->Arg(1000)
        ->Arg(10000)
        ->Arg(100000)
        ->Complexity(benchmark::oN)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DateSearch", DateSearch)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NameDaySearch", NameDaySearch)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("WeekOpen", WeekOpen)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    WindowRegistry::instance().unloadAll();
    return 0;
}
