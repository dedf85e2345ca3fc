// One sign-in check, as the sign-in window runs it: the Argon2id hash of the typed
// password with the interactive limits (64 MiB, two passes), compared with the stored one.
//
//   SignInCheck          one check of a right password against a stored hash
//   HashNewPassword      one hash as the new-user window makes it
//   SignInWindowLongestGap
//                        the sign-in window's OK with a wrong password, until the message;
//                        counter longest_gap_ms: the longest time the window's event loop
//                        went without turning meanwhile (a 5 ms timer keeps it busy), that
//                        is, how long the window could not paint. The check itself runs on
//                        a worker thread.

#include "app/settingkeys.h"
#include "app/settingsstore.h"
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
#include <benchmark/benchmark.h>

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

void SignInWindowLongestGap(benchmark::State& state)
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
    double longest = 0;
    for (auto _ : state) {
        dialogs.messages.clear();
        QElapsedTimer sinceTurn;
        QTimer ticker;
        ticker.setInterval(5);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            longest = std::max(longest, sinceTurn.nsecsElapsed() / 1e6);
            sinceTurn.restart();
        });
        sinceTurn.start();
        ticker.start();
        login.cmdOK->click();
        while (dialogs.messages.empty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        ticker.stop();
    }
    state.counters["longest_gap_ms"] = longest;

    platform::services().dialogs = std::move(previousDialogs);
    useSettingsFile(QString());
}
BENCHMARK(SignInWindowLongestGap)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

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
