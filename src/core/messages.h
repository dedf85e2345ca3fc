#pragma once

#include <QString>

namespace almarin {

// "Vyskytla se chyba." CR LF "'" description "'": the error text that the windows show.
QString ErrorText(const QString& description);

// "Almarin - " + topic: the title of the program's message boxes.
QString MessageTitle(const QString& topic);

} // namespace almarin
