#pragma once

#include <QString>

namespace almarin {

// The Czech name day of a date, by month (1..12) and day (1..31). 29 February has the
// empty text. A pair that no calendar has gives a null QString.
QString NameDayFor(int month, int day);

} // namespace almarin
