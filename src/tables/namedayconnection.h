#pragma once

#include <memory>

namespace almarin {

class RecordSet;

// The program's one connection to the name-day table in the data folder, opened on first
// use and then shared by the search dialog and the week calendar (the name-day table
// window's connection takes its place once that window exists). A table that cannot be
// opened is reported once, with the engine's error; later uses get null quietly.
class NameDayConnection
{
  public:
    static std::shared_ptr<RecordSet> recordSet();
    // Forgets the connection and a reported failure: the next use opens the table again.
    static void close();
};

} // namespace almarin
