#pragma once

#include <QString>
#include <QStringList>

class QPagedPaintDevice;

namespace almarin {

// Lays the lines of a print out on the pages of a device, in the device's own metrics:
// font "Times New Roman" 10 points, the first line (the heading) centred by its own
// width, every other line at the left edge, one line per line break, a new page when a
// page is full. A line wider than the page goes on at the next line, broken at the page's
// edge, so that nothing is lost off the paper. Pages are handed to the device as they
// are painted; nothing holds the whole document.
//
// False with a description when the device cannot be painted on.
bool PaintPages(QPagedPaintDevice* device, const QStringList& lines, QString* error);

// The longest start of `text` that fits into `width` (at least one character, so that a
// line always moves on), measured by `measure`.
template <class Measure> int FittingLength(const QString& text, double width, Measure&& measure)
{
    int low = 1;
    int high = int(text.size());
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (measure(text.left(middle)) <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace almarin
