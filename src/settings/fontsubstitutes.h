#pragma once

#include <QString>
#include <QStringList>

namespace almarin {

// The settings and the windows name fonts of the desktop the program was first made for
// ("MS Sans Serif", "Comic Sans MS", "Times New Roman"). The names are kept as they stand;
// where such a font is not installed a font of the same kind stands in: a sans for the two
// sans faces, a serif for "Times New Roman". Registered once, at start-up.
void RegisterFontSubstitutes();

// The stand-ins tried for one of those names, best first (empty for any other name).
QStringList FontStandIns(const QString& family);

} // namespace almarin
