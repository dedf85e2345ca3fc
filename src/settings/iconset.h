#pragma once

#include <QPixmap>

namespace almarin {

// The program's own icon set: small pictures painted for this program, numbered from 1.
// The settings dialog chooses the main window's icon, its picture and its own icon from
// them by number.
int IconCount();

// The picture of an icon number; a number outside 1..IconCount() gives a null pixmap.
QPixmap IconImage(int number);

} // namespace almarin
