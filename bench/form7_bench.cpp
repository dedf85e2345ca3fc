// The main window over a diary of 100,000 days, measured side by side with a bare Qt
// window that holds only a calendar widget:
//
//   StartupSideBySide  process start to the first frame on the screen, and the resident
//                      memory then; both programs started alternately, medians compared
//   DayStep            one click on the next-day or previous-day button, until the
//                      frame caption names the new day (the click handler runs to its end)
//   DayStepPainted     the same click and the repaint it causes
//   IdleCpu            the shown window with both timers running: CPU time over wall time
//
// Own flags (before the benchmark library's): --runs=N start-up pairs (21), --idle=S
// seconds of the idle measurement (60), --records=N diary size (100000), --data=DIR where
// the generated diary is kept (beside this program). Without QT_QPA_PLATFORM set the
// windows run on the offscreen platform.

#include "bigdiary.h"
#include "probe.h"

#include "app/windowregistry.h"
#include "mainwindow/form7.h"
#include "platform/clock.h"
#include "platform/services.h"

#include <QApplication>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <vector>

namespace {

using namespace almarin;

struct Options
{
    int runs = 21;
    double idleSeconds = 60;
    int records = 100000;
    QString dataFolder;
    QString settingsFile;
};

Options& options()
{
    static Options value;
    return value;
}

// The figures that the summary compares with the aims.
std::map<std::string, double>& figures()
{
    static std::map<std::string, double> value;
    return value;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const auto index = std::min(values.size() - 1, std::size_t(fraction * double(values.size())));
    return values[index];
}

QString siblingProgram(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromLatin1(name);
}

// The key=value pairs of a measuring program's output.
std::map<QString, double> parsePairs(const QByteArray& output)
{
    std::map<QString, double> pairs;
    static const QRegularExpression pair(QStringLiteral("(\\w+)=(-?[0-9.]+)"));
    auto it = pair.globalMatch(QString::fromLocal8Bit(output));
    while (it.hasNext()) {
        const auto match = it.next();
        pairs[match.captured(1)] = match.captured(2).toDouble();
    }
    return pairs;
}

struct StartFigures
{
    double toShownMs = 0;     // process start requested .. first frame handled
    double mainToShownMs = 0; // main() entered .. first frame handled
    double rssKb = 0;
};

// Runs a start-up program once. The time is taken just before the process is asked for,
// so loading the program and its libraries counts.
bool runStart(const QString& program, const QStringList& arguments, StartFigures* out, QString* error)
{
    // A measuring tool of its own: the child is started as a program and its arguments
    // and its output is read back, which the program's launcher seam does not offer.
    QProcess child;
    child.setProgram(program);
    child.setArguments(arguments);
    const qint64 requested = bench::monotonicNs();
    child.start();
    if (!child.waitForFinished(60000)) {
        child.kill();
        child.waitForFinished();
        *error = QStringLiteral("%1 did not finish").arg(program);
        return false;
    }
    const auto pairs = parsePairs(child.readAllStandardOutput());
    if (child.exitCode() != 0 || !pairs.count(QStringLiteral("shown_ns"))) {
        *error = QStringLiteral("%1 failed: %2")
                     .arg(program, QString::fromLocal8Bit(child.readAllStandardError()));
        return false;
    }
    const double shown = pairs.at(QStringLiteral("shown_ns"));
    out->toShownMs = (shown - double(requested)) / 1e6;
    out->mainToShownMs = (shown - pairs.at(QStringLiteral("main_ns"))) / 1e6;
    out->rssKb = pairs.at(QStringLiteral("rss_kb"));
    return true;
}

void StartupSideBySide(benchmark::State& state)
{
    const QString form7 = siblingProgram("form7_start");
    const QString bare = siblingProgram("bare_calendar_start");
    const QStringList form7Arguments = {QStringLiteral("--settings"), options().settingsFile};
    std::vector<double> form7Ms, bareMs, form7MainMs, bareMainMs, form7Rss, bareRss;
    for (auto _ : state) {
        QString error;
        StartFigures figure;
        // One pair to warm the file cache, not counted.
        if (!runStart(form7, form7Arguments, &figure, &error) || !runStart(bare, {}, &figure, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        for (int run = 0; run < options().runs; ++run) {
            // Alternately first, so that neither profits from the other's cache.
            for (int turn = 0; turn < 2; ++turn) {
                const bool mainWindow = (run + turn) % 2 == 0;
                if (!runStart(mainWindow ? form7 : bare, mainWindow ? form7Arguments : QStringList(), &figure,
                              &error)) {
                    state.SkipWithError(error.toUtf8().constData());
                    return;
                }
                (mainWindow ? form7Ms : bareMs).push_back(figure.toShownMs);
                (mainWindow ? form7MainMs : bareMainMs).push_back(figure.mainToShownMs);
                (mainWindow ? form7Rss : bareRss).push_back(figure.rssKb);
            }
        }
        state.SetIterationTime(median(form7Ms) / 1000.0);
    }
    auto& f = figures();
    f["start_form7_ms"] = median(form7Ms);
    f["start_bare_ms"] = median(bareMs);
    f["start_ratio"] = f["start_form7_ms"] / f["start_bare_ms"];
    f["start_form7_main_ms"] = median(form7MainMs);
    f["start_bare_main_ms"] = median(bareMainMs);
    f["start_form7_min_ms"] = *std::min_element(form7Ms.begin(), form7Ms.end());
    f["start_bare_min_ms"] = *std::min_element(bareMs.begin(), bareMs.end());
    f["rss_form7_mb"] = median(form7Rss) / 1024.0;
    f["rss_bare_mb"] = median(bareRss) / 1024.0;
    f["rss_ratio"] = f["rss_form7_mb"] / f["rss_bare_mb"];
    state.counters["form7_ms"] = f["start_form7_ms"];
    state.counters["bare_ms"] = f["start_bare_ms"];
    state.counters["ratio"] = f["start_ratio"];
    state.counters["form7_rss_MB"] = f["rss_form7_mb"];
    state.counters["bare_rss_MB"] = f["rss_bare_mb"];
    state.counters["rss_ratio"] = f["rss_ratio"];
    state.counters["pairs"] = double(form7Ms.size());
}

// The main window as the program creates it, shown and on the screen, on the newest day.
Form7& shownMainWindow()
{
    Form7& window = WindowRegistry::instance().get<Form7>();
    if (!window.isVisible()) {
        window.show();
        for (int wait = 0; wait < 500 && !(window.windowHandle() && window.windowHandle()->isExposed());
             ++wait) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QThread::msleep(2);
        }
    }
    QCoreApplication::processEvents();
    window.Command1_Click();
    QCoreApplication::processEvents();
    return window;
}

// Steps back and forth between yesterday and today, both with a record. `paint` lets the
// repaint that the step caused happen inside the measured time.
void stepDays(benchmark::State& state, bool paint)
{
    Form7& window = shownMainWindow();
    auto& dialogs = static_cast<platform::ScriptedDialogs&>(platform::dialogs());
    const std::size_t messagesBefore = dialogs.messages.size();
    std::vector<double> micros;
    micros.reserve(100000);
    QString previous = window.Frame1->title();
    long step = 0;
    for (auto _ : state) {
        QPushButton* button = step++ % 2 == 0 ? window.Command3 : window.Command2;
        const auto start = std::chrono::steady_clock::now();
        button->click();
        if (paint)
            QCoreApplication::processEvents();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
        const QString caption = window.Frame1->title();
        if (caption == previous || caption.endsWith(QStringLiteral("Nenalezen."))) {
            state.SkipWithError("the frame caption did not name the new day's record");
            return;
        }
        previous = caption;
    }
    if (dialogs.messages.size() != messagesBefore) {
        state.SkipWithError("a message box was asked for during the steps");
        return;
    }
    const char* prefix = paint ? "step_painted" : "step";
    figures()[std::string(prefix) + "_median_us"] = median(micros);
    figures()[std::string(prefix) + "_p99_us"] = percentile(micros, 0.99);
    state.counters["median_us"] = median(micros);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

void DayStep(benchmark::State& state)
{
    stepDays(state, false);
}

void DayStepPainted(benchmark::State& state)
{
    stepDays(state, true);
}

// Both programs idle at once in processes of their own, so that nothing of this driver
// counts; each reports its own CPU time over its own wall time.
void IdleCpu(benchmark::State& state)
{
    const QString seconds = QString::number(options().idleSeconds);
    for (auto _ : state) {
        QProcess form7, bare;
        form7.start(siblingProgram("form7_start"), {QStringLiteral("--settings"), options().settingsFile,
                                                    QStringLiteral("--idle"), seconds});
        bare.start(siblingProgram("bare_calendar_start"), {QStringLiteral("--idle"), seconds});
        const int limit = int(options().idleSeconds * 1000) + 60000;
        if (!form7.waitForFinished(limit) || !bare.waitForFinished(limit)) {
            form7.kill();
            bare.kill();
            form7.waitForFinished();
            bare.waitForFinished();
            state.SkipWithError("an idle program did not finish");
            return;
        }
        const auto ofForm7 = parsePairs(form7.readAllStandardOutput());
        const auto ofBare = parsePairs(bare.readAllStandardOutput());
        const QString key = QStringLiteral("idle_cpu_percent");
        if (!ofForm7.count(key) || !ofBare.count(key)) {
            state.SkipWithError("an idle program reported nothing");
            return;
        }
        auto& f = figures();
        f["idle_form7_percent"] = ofForm7.at(key);
        f["idle_bare_percent"] = ofBare.at(key);
        f["idle_form7_wakeups"] = ofForm7.at(QStringLiteral("wakeups_per_s"));
        f["idle_bare_wakeups"] = ofBare.at(QStringLiteral("wakeups_per_s"));
        f["idle_seconds"] = ofForm7.at(QStringLiteral("idle_wall_s"));
        state.SetIterationTime(ofForm7.at(QStringLiteral("idle_cpu_s")));
        state.counters["form7_cpu_pct"] = f["idle_form7_percent"];
        state.counters["bare_cpu_pct"] = f["idle_bare_percent"];
        state.counters["form7_wakeups_s"] = f["idle_form7_wakeups"];
        state.counters["bare_wakeups_s"] = f["idle_bare_wakeups"];
    }
}

// Takes this program's own flags out of the argument list.
void takeOwnFlags(int* argc, char** argv)
{
    int kept = 1;
    for (int i = 1; i < *argc; ++i) {
        const QByteArray arg = argv[i];
        const auto valueOf = [&](const char* name) { return arg.mid(int(qstrlen(name))); };
        if (arg.startsWith("--runs="))
            options().runs = std::max(1, valueOf("--runs=").toInt());
        else if (arg.startsWith("--idle="))
            options().idleSeconds = std::max(1.0, valueOf("--idle=").toDouble());
        else if (arg.startsWith("--records="))
            options().records = std::max(2, valueOf("--records=").toInt());
        else if (arg.startsWith("--data="))
            options().dataFolder = QString::fromLocal8Bit(valueOf("--data="));
        else
            argv[kept++] = argv[i];
    }
    *argc = kept;
    argv[kept] = nullptr;
}

void printSummary()
{
    const auto& f = figures();
    const auto get = [&](const char* key) {
        const auto it = f.find(key);
        return it == f.end() ? -1.0 : it->second;
    };
    const auto verdict = [](bool met) { return met ? "met" : "MISSED"; };
    std::printf("\nMain window over %d diary records, platform %s\n", options().records,
                qPrintable(QGuiApplication::platformName()));
    if (get("start_ratio") > 0) {
        std::printf("  start to shown   Form7 %.1f ms, bare calendar %.1f ms (medians of %d), ratio %.2f "
                    "(aim <= 1.5: %s)\n",
                    get("start_form7_ms"), get("start_bare_ms"), options().runs, get("start_ratio"),
                    verdict(get("start_ratio") <= 1.5));
        std::printf("                   from main(): Form7 %.1f ms, bare %.1f ms; fastest: Form7 %.1f ms, "
                    "bare %.1f ms\n",
                    get("start_form7_main_ms"), get("start_bare_main_ms"), get("start_form7_min_ms"),
                    get("start_bare_min_ms"));
        std::printf("  resident memory  Form7 %.1f MB, bare calendar %.1f MB, ratio %.2f (aim <= 1.5: %s)\n",
                    get("rss_form7_mb"), get("rss_bare_mb"), get("rss_ratio"),
                    verdict(get("rss_ratio") <= 1.5));
    }
    if (get("step_median_us") >= 0)
        std::printf("  day step         median %.1f us, p99 %.1f us (aim < 2 ms: %s)\n",
                    get("step_median_us"), get("step_p99_us"), verdict(get("step_median_us") < 2000));
    if (get("step_painted_median_us") >= 0)
        std::printf("  day step+paint   median %.1f us, p99 %.1f us\n", get("step_painted_median_us"),
                    get("step_painted_p99_us"));
    if (get("idle_form7_percent") >= 0)
        std::printf("  idle CPU         Form7 %.4f %% of one core (%.1f wake-ups/s), bare calendar %.4f %% "
                    "(%.1f wake-ups/s), over %.0f s (aim < 0.1 %%: %s)\n",
                    get("idle_form7_percent"), get("idle_form7_wakeups"), get("idle_bare_percent"),
                    get("idle_bare_wakeups"), get("idle_seconds"), verdict(get("idle_form7_percent") < 0.1));
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    takeOwnFlags(&argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Almarin"));

    // Nothing may wait for an answer here; a message box would show in the step figures.
    platform::services().dialogs = std::make_unique<platform::ScriptedDialogs>();

    if (options().dataFolder.isEmpty())
        options().dataFolder = QCoreApplication::applicationDirPath() + QStringLiteral("/bench-data");
    const QDate today = platform::clock().today();
    const auto generation = std::chrono::steady_clock::now();
    const QString error = bench::makeBigDiary(options().dataFolder, today, options().records);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "cannot make the diary: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("diary of %d records in %s (ready in %.1f s)\n", options().records,
                qPrintable(options().dataFolder),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - generation).count());
    QTemporaryDir store;
    options().settingsFile = store.filePath(QStringLiteral("settings.ini"));
    if (!bench::writeStartSettings(options().settingsFile, options().dataFolder)) {
        std::fprintf(stderr, "cannot write the settings store %s\n", qPrintable(options().settingsFile));
        return 1;
    }

    benchmark::RegisterBenchmark("StartupSideBySide", StartupSideBySide)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DayStep", DayStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DayStepPainted", DayStepPainted)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("IdleCpu", IdleCpu)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printSummary();
    WindowRegistry::instance().unloadAll();
    return 0;
}
