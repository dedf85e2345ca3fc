// One sign-in check, as the sign-in window runs it: the Argon2id hash of the typed
// password with the interactive limits (64 MiB, two passes), compared with the stored one.
//
//   SignInCheck          one check of a right password against a stored hash
//   HashNewPassword      one hash as the new-user window makes it
//   SignInWindowGaps     the sign-in window's OK with a wrong password, until the message;
//                        counters longest_gap_ms and median_gap_ms: the time between two
//                        turns of the window's event loop meanwhile (a 5 ms timer keeps it
//                        turning), that is, how long the window could not paint. The check
//                        itself runs on a worker thread.
//   IdleLoopGaps         the same loop for 250 ms with nothing running: the baseline of
//                        the machine (a loaded machine delays the loop by itself).

#include "core/settingkeys.h"
#include "core/settingsstore.h"
#include "platform/dialogs.h"
#include "platform/services.h"
#include "users/flogin.h"
#include "users/passwordhash.h"
#include "users/userstore.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace almarin;

namespace {

const QString kPassword = QStringLiteral("Žluťoučký kůň 42");

void SignInCheck(benchmark::State& state)
{
    const std::optional<QString> hash = HashPassword(SecretBytes(kPassword));
    if (!hash) {
        state.SkipWithError("no hash");
        return;
    }
    const StoredPassword stored{StoredPassword::Kind::Hash, *hash};
    for (auto _ : state) {
        const PasswordCheck check = CheckPassword(stored, SecretBytes(kPassword));
        if (!check.matches)
            state.SkipWithError("the right password did not match");
        benchmark::DoNotOptimize(check);
    }
}
BENCHMARK(SignInCheck)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

void HashNewPassword(benchmark::State& state)
{
    for (auto _ : state) {
        const std::optional<QString> hash = HashPassword(SecretBytes(kPassword));
        benchmark::DoNotOptimize(hash);
    }
}
BENCHMARK(HashNewPassword)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The gaps between the turns of the event loop while `running` says so, with a 5 ms timer
// keeping the loop busy: the longest and the median, in milliseconds.
template <class Running>
void measureGaps(benchmark::State& state, const std::function<void()>& start, Running running)
{
    std::vector<double> gaps;
    for (auto _ : state) {
        QElapsedTimer sinceTurn;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            gaps.push_back(sinceTurn.nsecsElapsed() / 1e6);
            sinceTurn.restart();
        });
        sinceTurn.start();
        ticker.start();
        start();
        while (running())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
    }
    std::sort(gaps.begin(), gaps.end());
    state.counters["longest_gap_ms"] = gaps.empty() ? 0.0 : gaps.back();
    state.counters["median_gap_ms"] = gaps.empty() ? 0.0 : gaps[gaps.size() / 2];
}

void SignInWindowGaps(benchmark::State& state)
{
    QTemporaryDir dir;
    useSettingsFile(dir.filePath(QStringLiteral("settings.ini")));
    auto previousDialogs =
        std::exchange(platform::services().dialogs, std::make_unique<platform::ScriptedDialogs>());
    auto& dialogs = static_cast<platform::ScriptedDialogs&>(platform::dialogs());
    StoreUserPassword(QStringLiteral("Jana"), HashPassword(SecretBytes(kPassword)).value_or(QString()));

    FLogin login;
    login.show();
    login.txtUserName->setText(QStringLiteral("Jana"));
    login.txtPassword->setText(QStringLiteral("wrong"));
    measureGaps(
        state,
        [&] {
            dialogs.messages.clear();
            login.cmdOK->click();
        },
        [&] { return dialogs.messages.empty(); });

    platform::services().dialogs = std::move(previousDialogs);
    useSettingsFile(QString());
}
BENCHMARK(SignInWindowGaps)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// The same loop for the same time with no check running: what the machine alone gives.
void IdleLoopGaps(benchmark::State& state)
{
    QElapsedTimer elapsed;
    measureGaps(
        state, [&] { elapsed.start(); }, [&] { return elapsed.elapsed() < 250; });
}
BENCHMARK(IdleLoopGaps)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
