#pragma once

#include "core/settingkeys.h"
#include "app/windowregistry.h"

#include <QString>
#include <functional>

namespace almarin {

// How long the splash and the printing notice stay, in seconds.
inline constexpr double kSplashSeconds = 2.6;
inline constexpr double kPrintingNoticeSeconds = 2.5;

// The program's entry: decides which window the user sees first and returns whether one
// is shown (the program then lives in the event loop until the main window's shutdown or
// the sign-in window's cancel ends it). False when the sequence failed before any window
// could be shown; the failure has been reported to the user then.
bool Main();

// From now on SIGTERM, SIGHUP and the desktop session's end store what is being written
// in the main window; the signals then close it without the question (the program ends).
void WatchSessionEnd();

// Shows the splash while the main window and the settings dialog are created hidden.
// Nothing happens when the splash is switched off ("ShowUvodT").
void ShowSplash();

// Lets the window system process pending events until `seconds` have elapsed on the
// program's clock (the difference of two date-times, so a wait that spans midnight ends
// on time). Should the clock be set back meanwhile, the wait still ends after `seconds`
// of real time.
void WaitProcessingEvents(double seconds);

// Shows the notice window modeless, waits while processing events and unloads it.
template <class Notice> void ShowPrintingNotice()
{
    WindowRegistry::instance().get<Notice>().show();
    WaitProcessingEvents(kPrintingNoticeSeconds);
    WindowRegistry::instance().unload<Notice>();
}

// The message shown when the start-up sequence fails: "Vyskytla se chyba. " CR LF
// description, title "Almarin - Chyba!", OK, exclamation icon.
void ShowStartupError(const QString& description);
// What start-up did that the user should know of (an empty diary moved aside): the text,
// title "Almarin - Upozornění!", OK, information icon.
void ShowStartupNotice(const QString& text);

// Takes the day's copy of the diary (see BackUpDiary). A copy that cannot be written is
// reported ("Zálohu deníku nelze uložit: " reason, title "Almarin - Chyba!") once a day,
// and the program goes on.
void BackUpDiaryAtStart();

// Reads a truth setting; a value that does not convert counts as the key's default.
bool ReadFlag(const SettingKey& key);

// Shows the toolbar window when the main window exists and its toolbar item carries its
// check mark; a toolbar window already shown stays as it is.
void ShowToolbarIfChecked();

// Ends the program at once: the event loop stops and no window's unload step runs.
// Tests replace the handler to observe the end; the previous handler is returned.
void EndProgram();
std::function<void()> setEndProgramHandler(std::function<void()> handler);

} // namespace almarin
