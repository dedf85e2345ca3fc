/*
 * Runs the program's start in order: the first-run tables outside Windows, the paths dialog on a
 * first start, the diary backup, the optional splash, the session-end watcher, and then the
 * sign-in window or the main window. Any exception along the way is shown as an error. Main
 * reports whether a window ended up visible. Ending the program goes through a replaceable
 * handler, which by default quits the event loop.
 */
#include "app/startup.h"

#include "about/uvod.h"
#include "core/backup.h"
#include "core/datafolder.h"
#include "core/messages.h"
#include "core/settingsstore.h"
#include "mainwindow/endsignals.h"
#include "mainwindow/fload.h"
#include "mainwindow/form7.h"
#include "platform/clock.h"
#include "platform/services.h"
#include "settings/fset.h"
#include "settings/ftool.h"
#include "users/flogin.h"
#include "users/userstore.h"

#include <QAction>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSessionManager>
#include <QThread>
#include <exception>

namespace almarin {

namespace {

// The waiting loops sleep this long between two rounds of event processing.
constexpr unsigned long kWaitSliceMs = 5;

std::function<void()>& endProgramHandler()
{
    // The default quits the event loop with code 0. setEndProgramHandler swaps the handler and
    // returns the old one, and EndProgram does nothing when the handler is empty.
    static std::function<void()> handler = [] { QCoreApplication::exit(0); };
    return handler;
}

bool SomeWindowShown()
{
    auto& registry = WindowRegistry::instance();
    const FLogin* signIn = registry.find<FLogin>();
    const Form7* main = registry.find<Form7>();
    // A window counts only when it exists and is visible. Main returns this, and the caller enters
    // the event loop only when it is true.
    return (signIn && signIn->isVisible()) || (main && main->isVisible());
}

} // namespace

void WatchSessionEnd()
{
    QCoreApplication* app = QCoreApplication::instance();
    // Returns at once when a watcher already exists, so repeated calls install just one.
    if (!app || app->findChild<EndSignalWatcher*>())
        return;
    // Owned by the application object, so it goes before the event dispatcher does.
    auto* watcher = new EndSignalWatcher(app);
    QObject::connect(watcher, &EndSignalWatcher::endRequested, app, [] {
        // With the main window visible, the end goes through that window's own session end;
        // otherwise the program ends at once.
        if (Form7* main = WindowRegistry::instance().find<Form7>(); main && main->isVisible())
            main->endSession();
        else
            EndProgram();
    });
#if QT_CONFIG(sessionmanager)
    // The desktop asks to save before it logs out; the logout may yet be cancelled, so the
    // window stays and its end comes with the session's.
    if (auto* gui = qobject_cast<QGuiApplication*>(app)) {
        QObject::connect(gui, &QGuiApplication::commitDataRequest, app, [](QSessionManager&) {
            if (Form7* main = WindowRegistry::instance().find<Form7>())
                main->storeForSessionEnd();
        });
    }
#endif
}

bool ReadFlag(const SettingKey& key)
{
    const std::optional<bool> fallback = settingToBool(QString::fromUtf8(key.defaultValue));
    // The stored text wins when it parses as a flag. Otherwise the key's default text is used, and
    // the result is false when that does not parse either.
    return settingToBool(key.read()).value_or(fallback.value_or(false));
}

void ShowStartupNotice(const QString& text)
{
    platform::MessageRequest request;
    request.text = text;
    request.title = MessageTitle(QStringLiteral("Upozornění!"));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Information;
    platform::dialogs().message(request);
}

void ShowStartupError(const QString& description)
{
    platform::MessageRequest request;
    request.text = QStringLiteral("Vyskytla se chyba. \r\n") + description;
    request.title = MessageTitle(QStringLiteral("Chyba!"));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Exclamation;
    platform::dialogs().message(request);
}

void BackUpDiaryAtStart()
{
    const QDate today = platform::clock().today();
    const BackupResult result = BackUpDiary(DataFolder(), today);
    if (result.outcome != BackupResult::Outcome::Failed)
        return;
    const QString day = today.toString(Qt::ISODate);
    // A failure is reported only once per day: the day's ISO text is stored before the message, so
    // a second start on the same day stays silent.
    if (keys::BackupFailureReported.read() == day)
        return;
    keys::BackupFailureReported.write(day);
    platform::MessageRequest request;
    request.text = QStringLiteral("Zálohu deníku nelze uložit: ") + result.error;
    request.title = MessageTitle(QStringLiteral("Chyba!"));
    request.buttons = platform::MessageButtons::Ok;
    request.icon = platform::MessageIcon::Exclamation;
    platform::dialogs().message(request);
}

void WaitProcessingEvents(double seconds)
{
    try {
        const qint64 pause = qRound64(seconds * 1000.0);
        const QDateTime start = platform::clock().now();
        QElapsedTimer real;
        real.start();
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            // The wait ends when either the platform clock or the real timer reaches the pause,
            // whichever comes first, so a clock that does not move still ends it. For 1.5 seconds
            // the pause is 1500 ms.
            if (start.msecsTo(platform::clock().now()) >= pause || real.elapsed() >= pause)
                return;
            QThread::msleep(kWaitSliceMs);
        }
    } catch (const std::exception&) {
        // A failure while waiting only ends the wait.
    }
}

void ShowToolbarIfChecked()
{
    auto& registry = WindowRegistry::instance();
    const Form7* main = registry.find<Form7>();
    // Nothing happens unless the main window exists and its Zobtool action is checked. The toolbar
    // is then fetched from the registry and shown if hidden.
    if (!main || !main->Zobtool || !main->Zobtool->isChecked())
        return;
    FTool& toolbar = registry.get<FTool>();
    if (!toolbar.isVisible())
        toolbar.show();
}

void ShowSplash()
{
    if (!ReadFlag(keys::ShowSplash))
        return;
    auto& registry = WindowRegistry::instance();
    registry.get<Form7>();
    registry.get<Uvod>().show();
    WaitProcessingEvents(kSplashSeconds);
    // A key press or a click may have closed the splash already; its unload step runs once.
    if (Uvod* splash = registry.find<Uvod>())
        splash->Unload();
    // Runs whether or not the splash closed itself during the wait.
    registry.unload<Uvod>();
    registry.get<FSet>();
}

bool Main()
{
    try {
#ifndef Q_OS_WIN
        QString error;
        QString notice;
        if (!SupplyFirstTables(ShippedDataFolder(), &error, &notice))
            ShowStartupError(error);
        else if (!notice.isEmpty())
            ShowStartupNotice(notice);
#endif
        if (ReadFlag(keys::FirstStart))
            ShowPathsDialog();
        BackUpDiaryAtStart();
        ShowSplash();
        WatchSessionEnd();
        auto& registry = WindowRegistry::instance();
        // The sign-in window only when someone can sign in (the mode on and a user stored).
        if (SignInRequired())
            registry.get<FLogin>().show();
        else
            registry.get<Form7>().show();
    } catch (const std::exception& failure) {
        ShowStartupError(QString::fromLocal8Bit(failure.what()));
    }
    // After a failure before any window was shown, this is false and the caller skips the event
    // loop.
    return SomeWindowShown();
}

void EndProgram()
{
    if (endProgramHandler())
        endProgramHandler()();
}

// Returns the previous handler, so a caller can put it back later.
std::function<void()> setEndProgramHandler(std::function<void()> handler)
{
    return std::exchange(endProgramHandler(), std::move(handler));
}

} // namespace almarin
