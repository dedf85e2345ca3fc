#pragma once

#include <QPixmap>

namespace almarin {

// The program's logo: a page of a desk calendar with its rings and the letter A,
// drawn at `size` × `size` pixels.
QPixmap AlmarinLogo(int size);

} // namespace almarin
