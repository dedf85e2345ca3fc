/*
 * PaintPages paints with a single painter and keeps a y position in device units. Each line is
 * split into pieces by brokenAtEdge, which uses FittingLength's binary search, and each piece
 * moves y down by one line spacing.
 */
#include "tables/pagepainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

namespace almarin {

namespace {

QFont printFont(QPaintDevice* device)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSizeF(10);
    // Building the font for the device resolves its size at the device's resolution, so measured
    // and printed widths agree.
    return QFont(font, device);
}

// The pieces of a line that each fit into `width`.
QStringList brokenAtEdge(const QString& line, double width, const QFontMetricsF& metrics)
{
    QStringList pieces;
    QString rest = line;
    // The size check stops at one character: a single glyph wider than the page is printed as it
    // is rather than looping.
    while (metrics.horizontalAdvance(rest) > width && rest.size() > 1) {
        const int length =
            FittingLength(rest, width, [&](const QString& part) { return metrics.horizontalAdvance(part); });
        pieces << rest.left(length);
        rest = rest.mid(length);
    }
    pieces << rest;
    return pieces;
}

} // namespace

bool PaintPages(QPagedPaintDevice* device, const QStringList& lines, QString* error)
{
    QPainter painter;
    if (!device || !painter.begin(device)) {
        if (error)
            *error = QStringLiteral("Na tiskárnu nelze tisknout.");
        return false;
    }
    const QFont font = printFont(device);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(font, device);
    const double width = device->width();
    const double height = device->height();
    const double lineHeight = metrics.lineSpacing();
    double y = 0;
    bool ok = true;
    for (int i = 0; i < lines.size() && ok; ++i) {
        for (const QString& piece : brokenAtEdge(lines.at(i), width, metrics)) {
            // The y > 0 check always lets the first piece on a page print, even if it is taller
            // than the page, so no run of empty pages can arise.
            if (y > 0 && y + lineHeight > height) {
                ok = device->newPage();
                y = 0;
                if (!ok)
                    break;
            }
            // Every piece of the heading is centred; a piece that is too wide is clamped to the
            // left edge.
            const double x = i == 0 ? std::max(0.0, width / 2 - metrics.horizontalAdvance(piece) / 2) : 0.0;
            // drawText takes the baseline, so the ascent is added to the top of the line.
            painter.drawText(QPointF(x, y + metrics.ascent()), piece);
            y += lineHeight;
        }
    }
    // end is called even after a failed page, so the device is released.
    const bool ended = painter.end();
    if ((!ok || !ended) && error)
        *error = QStringLiteral("Tisk se nepodařilo dokončit.");
    return ok && ended;
}

} // namespace almarin
