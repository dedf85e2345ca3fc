#pragma once

#include <functional>

namespace almarin::toolbarhooks {

// The windows that the toolbar opens but that live in other parts of the program are
// reached through these hooks; start-up connects them to the windows themselves.

// Which search the search dialog opens with.
enum class SearchScope { AsLeft, Date, Record, NameDay };
// Opens the search dialog modally with the scope chosen.
inline std::function<void(SearchScope)> showSearch;

// Which font the settings dialog's font page works on ("Deník" or "Ostatní").
enum class FontChoice { AsLeft, Diary, Other };
// Opens the settings dialog modeless on a page (0-based tab of its tab strip).
inline std::function<void(int tab, FontChoice font)> showSettingsPage;

} // namespace almarin::toolbarhooks
