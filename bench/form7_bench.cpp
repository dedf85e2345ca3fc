// The main window over a diary of 100,000 days, measured side by side with a bare Qt
// window that holds only a calendar widget:
//
//   StartupSideBySide  process start to the first frame on the screen, and the resident
//                      memory then; both programs started alternately, medians compared
//   DiaryOpen          opening the diary as the main window does, and the heap it keeps
//   DayStep            one click on the next-day or previous-day button, until the
//                      frame caption names the new day (the click handler runs to its end)
//   DayStepPainted     the same click and the repaint it causes
//   Timer1Tick,
//   Timer2Tick         one tick of each of the main window's timers (380 ms, 500 ms)
//   ClockSecond        what the clock panel's change once a second costs: the new text
//                      and the repaint it causes
//   IdleCpu            the shown window with both timers running: CPU time over wall time
//
// Own flags (before the benchmark library's): --runs=N start-up pairs (21), --idle=S
// seconds of the idle measurement (60), --records=N diary size (100000), --data=DIR where
// the generated diary is kept (beside this program), --write-settings=FILE only writes the
// diary and a settings file for form7_start (for a profiler) and ends. Without QT_QPA_PLATFORM set the
// windows run on the offscreen platform.

#include "bigdiary.h"
#include "probe.h"

#include "app/windowregistry.h"
#include "diary/recordset.h"
#include "mainwindow/form7.h"
#include "mainwindow/statusbar.h"
#include "platform/clock.h"
#include "platform/services.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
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
    QProcessEnvironment childEnvironment; // the start-up programs' environment
    QString settingsOnly;                 // write the diary and this settings file, measure nothing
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

// Lists of figures for the summary, such as the idle windows.
std::map<std::string, std::vector<double>>& series()
{
    static std::map<std::string, std::vector<double>> value;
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
    double loadMs = 0;   // process start requested .. main() entered
    double appMs = 0;    // main() .. application object made
    double createMs = 0; // application object .. window made
    double showMs = 0;   // window made .. first frame handled
};

// Runs a start-up program once. The time is taken just before the process is asked for,
// so loading the program and its libraries counts.
bool runStart(const QString& program, const QStringList& arguments, StartFigures* out, QString* error)
{
    // A measuring tool of its own: the child is started as a program and its arguments
    // and its output is read back, which the program's launcher seam does not offer.
    QProcess child;
    child.setProcessEnvironment(options().childEnvironment);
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
    const double mainNs = pairs.at(QStringLiteral("main_ns"));
    const double appNs = pairs.at(QStringLiteral("app_ns"));
    const double createdNs = pairs.at(QStringLiteral("created_ns"));
    out->loadMs = (mainNs - double(requested)) / 1e6;
    out->appMs = (appNs - mainNs) / 1e6;
    out->createMs = (createdNs - appNs) / 1e6;
    out->showMs = (shown - createdNs) / 1e6;
    return true;
}

void StartupSideBySide(benchmark::State& state)
{
    const QString form7 = siblingProgram("form7_start");
    const QString bare = siblingProgram("bare_calendar_start");
    const QStringList form7Arguments = {QStringLiteral("--settings"), options().settingsFile};
    std::vector<double> form7Ms, bareMs, form7MainMs, bareMainMs, form7Rss, bareRss;
    std::map<std::string, std::vector<double>> phases;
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
                const std::string who = mainWindow ? "form7" : "bare";
                phases[who + "_load"].push_back(figure.loadMs);
                phases[who + "_app"].push_back(figure.appMs);
                phases[who + "_create"].push_back(figure.createMs);
                phases[who + "_show"].push_back(figure.showMs);
            }
        }
        state.SetIterationTime(median(form7Ms) / 1000.0);
    }
    auto& f = figures();
    f["start_form7_ms"] = median(form7Ms);
    f["start_bare_ms"] = median(bareMs);
    f["start_ratio"] = f["start_form7_ms"] / f["start_bare_ms"];
    for (const auto& [phase, values] : phases)
        f["phase_" + phase] = median(values);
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

// Heap in use, small blocks and mapped ones together.
double heapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

void DiaryOpen(benchmark::State& state)
{
    const QString path = DataFilePath(options().dataFolder, kDiaryFileName);
    double kept = 0;
    for (auto _ : state) {
        const double before = heapBytes();
        QString error;
        std::shared_ptr<RecordSet> records = RecordSet::open(path, TableLayout::diary(), &error);
        if (!records || records->recordCount() != options().records) {
            state.SkipWithError(qPrintable(QStringLiteral("cannot open the diary: %1").arg(error)));
            return;
        }
        kept = heapBytes() - before;
        state.PauseTiming();
        records.reset();
        state.ResumeTiming();
    }
    figures()["open_heap_mb"] = kept / (1024.0 * 1024.0);
    state.counters["heap_MB"] = kept / (1024.0 * 1024.0);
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

// One tick of a timer's handler on the shown window, the date unchanged.
void timerTick(benchmark::State& state, void (Form7::*tick)(), const char* figure)
{
    Form7& window = shownMainWindow();
    std::vector<double> micros;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        (window.*tick)();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    figures()[figure] = median(micros);
    state.counters["median_us"] = median(micros);
}

void Timer1Tick(benchmark::State& state)
{
    timerTick(state, &Form7::Timer1_Timer, "timer1_us");
}

void Timer2Tick(benchmark::State& state)
{
    timerTick(state, &Form7::Timer2_Timer, "timer2_us");
}

void ClockSecond(benchmark::State& state)
{
    Form7& window = shownMainWindow();
    window.Timer1->stop();
    window.Timer2->stop();
    const QString texts[2] = {QStringLiteral("12.34.56"), QStringLiteral("12.34.57")};
    std::vector<double> micros;
    long tick = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        window.StatusBar1->setPanelText(4, texts[tick++ % 2]);
        QCoreApplication::processEvents();
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        micros.push_back(seconds * 1e6);
    }
    window.Timer1->start();
    window.Timer2->start();
    figures()["clock_second_us"] = median(micros);
    state.counters["median_us"] = median(micros);
}

// Nanoseconds that the threads of a process have run, from the scheduler's accounts.
double runtimeNs(qint64 pid)
{
    double total = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile schedstat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (schedstat.open(QIODevice::ReadOnly))
            total += schedstat.readAll().split(' ').value(0).toDouble();
    }
    return total;
}

// A process's CPU time in consecutive windows of wall time, from `settle` seconds after
// it reported its window shown until shortly before its idle time ends.
struct CpuWindows
{
    static constexpr double kWindowSeconds = 5;
    static constexpr double kSettleSeconds = 2;
    qint64 shownAt = 0;
    qint64 windowStart = 0;
    double runtimeAtStart = 0;
    std::vector<double> percents;

    void sample(qint64 pid, bool shown, qint64 now)
    {
        if (!shown)
            return;
        if (!shownAt)
            shownAt = now;
        const qint64 idleFrom = shownAt + qint64(kSettleSeconds * 1e9);
        // The last half second is left out: the program is ending then.
        const qint64 idleUntil = idleFrom + qint64((options().idleSeconds - 0.5) * 1e9);
        if (now < idleFrom || now > idleUntil)
            return;
        const double runtime = runtimeNs(pid);
        if (!windowStart) {
            windowStart = now;
            runtimeAtStart = runtime;
            return;
        }
        if (now - windowStart < qint64(kWindowSeconds * 1e9))
            return;
        percents.push_back(100.0 * (runtime - runtimeAtStart) / double(now - windowStart));
        windowStart = now;
        runtimeAtStart = runtime;
    }
};

// The main window, the bare calendar window and the bare window with three empty timers
// at the main window's rates idle at once, each in a process of its own, so that nothing
// of this driver counts; each reports its own CPU time over its own wall time.
void IdleCpu(benchmark::State& state)
{
    const QString seconds = QString::number(options().idleSeconds);
    const QString settings = options().settingsFile;
    for (auto _ : state) {
        struct Idler
        {
            const char* name;
            QString program;
            QStringList arguments;
            std::unique_ptr<QProcess> process;
            QByteArray output;
            std::map<QString, double> figures;
            CpuWindows windows;
        };
        Idler idlers[3];
        idlers[0].name = "form7";
        idlers[0].program = siblingProgram("form7_start");
        idlers[0].arguments = {QStringLiteral("--settings"), settings, QStringLiteral("--idle"), seconds};
        idlers[1].name = "bare";
        idlers[1].program = siblingProgram("bare_calendar_start");
        idlers[1].arguments = {QStringLiteral("--idle"), seconds};
        idlers[2].name = "timers";
        idlers[2].program = siblingProgram("bare_calendar_start");
        idlers[2].arguments = {QStringLiteral("--idle"), seconds, QStringLiteral("--timers")};
        for (Idler& idler : idlers) {
            idler.process = std::make_unique<QProcess>();
            idler.process->setProcessEnvironment(options().childEnvironment);
        }
        for (Idler& idler : idlers)
            idler.process->start(idler.program, idler.arguments);
        // While they idle, each one's CPU time is also taken in windows of a few seconds
        // from the scheduler's accounts, so that a burst of load from elsewhere on the
        // machine shows as one bad window instead of moving the whole figure.
        const qint64 started = bench::monotonicNs();
        const qint64 limit = qint64(options().idleSeconds * 1e9) + qint64(90e9);
        bool running = true;
        while (running) {
            QThread::msleep(200);
            running = false;
            const qint64 now = bench::monotonicNs();
            for (Idler& idler : idlers) {
                if (idler.process->state() == QProcess::NotRunning)
                    continue;
                if (idler.process->waitForFinished(0))
                    continue;
                running = true;
                idler.output += idler.process->readAllStandardOutput();
                idler.windows.sample(idler.process->processId(), idler.output.contains("shown_ns"), now);
            }
            if (running && now - started > limit) {
                for (Idler& other : idlers) {
                    other.process->kill();
                    other.process->waitForFinished();
                }
                state.SkipWithError("an idle program did not finish");
                return;
            }
        }
        for (Idler& idler : idlers) {
            idler.output += idler.process->readAllStandardOutput();
            idler.figures = parsePairs(idler.output);
            if (idler.process->exitCode() != 0 || !idler.figures.count(QStringLiteral("idle_cpu_percent"))) {
                state.SkipWithError("an idle program reported nothing");
                return;
            }
        }
        auto& f = figures();
        for (Idler& idler : idlers) {
            const std::string name = idler.name;
            const auto& got = idler.figures;
            const double wall = got.at(QStringLiteral("idle_wall_s"));
            f["idle_" + name + "_percent"] = got.at(QStringLiteral("idle_cpu_percent"));
            f["idle_" + name + "_user_percent"] = 100.0 * got.at(QStringLiteral("idle_user_s")) / wall;
            f["idle_" + name + "_system_percent"] = 100.0 * got.at(QStringLiteral("idle_system_s")) / wall;
            f["idle_" + name + "_wakeups"] = got.at(QStringLiteral("wakeups_per_s"));
            f["idle_" + name + "_window_median"] = median(idler.windows.percents);
            f["idle_" + name + "_window_max"] =
                idler.windows.percents.empty()
                    ? 0
                    : *std::max_element(idler.windows.percents.begin(), idler.windows.percents.end());
            f["idle_windows"] = double(idler.windows.percents.size());
            series()["idle_" + name + "_windows"] = idler.windows.percents;
            state.counters[name + "_cpu_pct"] = f["idle_" + name + "_percent"];
            state.counters[name + "_wakeups_s"] = f["idle_" + name + "_wakeups"];
        }
        f["idle_seconds"] = idlers[0].figures.at(QStringLiteral("idle_wall_s"));
        state.SetIterationTime(idlers[0].figures.at(QStringLiteral("idle_cpu_s")));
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
        else if (arg.startsWith("--write-settings="))
            options().settingsOnly = QString::fromLocal8Bit(valueOf("--write-settings="));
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
        std::printf(
            "                   phases (medians): process load %.1f / %.1f ms, application object %.1f / "
            "%.1f ms, window made %.1f / %.1f ms, shown to first frame %.1f / %.1f ms (Form7 / bare)\n",
            get("phase_form7_load"), get("phase_bare_load"), get("phase_form7_app"), get("phase_bare_app"),
            get("phase_form7_create"), get("phase_bare_create"), get("phase_form7_show"),
            get("phase_bare_show"));
        std::printf("  resident memory  Form7 %.1f MB, bare calendar %.1f MB, ratio %.2f (aim <= 1.5: %s)\n",
                    get("rss_form7_mb"), get("rss_bare_mb"), get("rss_ratio"),
                    verdict(get("rss_ratio") <= 1.5));
    }
    if (get("open_heap_mb") >= 0)
        std::printf("  diary open       %.1f MB of heap kept (see DiaryOpen for its time)\n",
                    get("open_heap_mb"));
    if (get("step_median_us") >= 0)
        std::printf("  day step         median %.1f us, p99 %.1f us (aim < 2 ms: %s)\n",
                    get("step_median_us"), get("step_p99_us"), verdict(get("step_median_us") < 2000));
    if (get("step_painted_median_us") >= 0)
        std::printf("  day step+paint   median %.1f us, p99 %.1f us\n", get("step_painted_median_us"),
                    get("step_painted_p99_us"));
    if (get("timer1_us") >= 0 && get("timer2_us") >= 0)
        std::printf(
            "  timer ticks      Timer1 %.1f us every 380 ms, Timer2 %.1f us every 500 ms: %.4f %% of one "
            "core before any repaint\n",
            get("timer1_us"), get("timer2_us"),
            100.0 * (get("timer1_us") * 1000.0 / 380.0 + get("timer2_us") * 2.0) / 1e6);
    if (get("clock_second_us") >= 0)
        std::printf("  clock second     %.1f us for the new text and its repaint, once a second\n",
                    get("clock_second_us"));
    if (get("idle_form7_percent") >= 0) {
        std::printf(
            "  idle CPU         Form7 %.4f %% of one core over %.0f s (aim < 0.1 %%: %s), measured from 2 s "
            "after the first frame\n",
            get("idle_form7_percent"), get("idle_seconds"), verdict(get("idle_form7_percent") < 0.1));
        for (const char* name : {"form7", "bare", "timers"}) {
            const std::string key = std::string("idle_") + name;
            std::printf("     %-13s %.4f %% (user %.4f %%, system %.4f %%), %.2f wake-ups/s\n",
                        std::string(name) == "form7"  ? "Form7"
                        : std::string(name) == "bare" ? "bare calendar"
                                                      : "empty timers",
                        get((key + "_percent").c_str()), get((key + "_user_percent").c_str()),
                        get((key + "_system_percent").c_str()), get((key + "_wakeups").c_str()));
            std::printf("                   in %.0f windows of 5 s: median %.4f %%, worst %.4f %% (",
                        get("idle_windows"), get((key + "_window_median").c_str()),
                        get((key + "_window_max").c_str()));
            for (const double percent : series()[key + "_windows"])
                std::printf(" %.3f", percent);
            std::printf(" )\n");
        }
    }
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
    options().settingsFile = options().settingsOnly.isEmpty() ? store.filePath(QStringLiteral("settings.ini"))
                                                              : options().settingsOnly;
    if (!bench::writeStartSettings(options().settingsFile, options().dataFolder)) {
        std::fprintf(stderr, "cannot write the settings store %s\n", qPrintable(options().settingsFile));
        return 1;
    }
    // A first start outside Windows puts the shipped empty tables into the user's data
    // folder; the started programs get a data home of their own for that.
    options().childEnvironment = QProcessEnvironment::systemEnvironment();
    options().childEnvironment.insert(QStringLiteral("XDG_DATA_HOME"),
                                      store.filePath(QStringLiteral("data-home")));
    if (!options().settingsOnly.isEmpty()) {
        std::printf("settings for form7_start in %s\n", qPrintable(options().settingsFile));
        return 0;
    }

    benchmark::RegisterBenchmark("StartupSideBySide", StartupSideBySide)
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DiaryOpen", DiaryOpen)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("DayStep", DayStep)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("DayStepPainted", DayStepPainted)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Timer1Tick", Timer1Tick)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("Timer2Tick", Timer2Tick)->UseManualTime()->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("ClockSecond", ClockSecond)->UseManualTime()->Unit(benchmark::kMicrosecond);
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
