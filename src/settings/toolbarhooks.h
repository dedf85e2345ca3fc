#pragma once

#include <functional>

namespace almarin::toolbarhooks {

// The toolbar opens the search dialog and the settings dialog itself; a test (or a
// caller that wants something else) sets these to take those openings over.

// Which search the search dialog opens with.
enum class SearchScope { AsLeft, Date, Record, NameDay };
// Opens the search dialog modally with the scope chosen.
inline std::function<void(SearchScope)> showSearch;

// Which font the settings dialog's font page works on ("Deník" or "Ostatní").
enum class FontChoice { AsLeft, Diary, Other };
// Opens the settings dialog modeless on a page (0-based tab of its tab strip).
inline std::function<void(int tab, FontChoice font)> showSettingsPage;

} // namespace almarin::toolbarhooks
