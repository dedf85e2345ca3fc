/*
 * Paints the logo into a transparent square pixmap. Every measure is in sixteenths of the side, so
 * the picture scales: a shadowed rounded page, a red band clipped to the page's rounded top, two
 * rings and a centred bold letter.
 */
#include "about/logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace almarin {

QPixmap AlmarinLogo(int size)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);

    // For size 64 the unit is 4 px and the page is the rectangle (4, 8, 56, 52). This leaves room
    // above for the rings and at the side for the shadow offset.
    const qreal unit = size / 16.0;
    const QRectF page(unit, 2 * unit, 14 * unit, 13 * unit);

    // Shadow, page and the red band at its top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 60));
    painter.drawRoundedRect(page.translated(unit * 0.4, unit * 0.4), unit, unit);
    QLinearGradient paper(page.topLeft(), page.bottomLeft());
    paper.setColorAt(0, QColor(255, 255, 250));
    paper.setColorAt(1, QColor(226, 232, 240));
    painter.setBrush(paper);
    painter.setPen(QPen(QColor(70, 80, 100), unit * 0.25));
    painter.drawRoundedRect(page, unit, unit);

    // The band follows the page's rounded top corners.
    QPainterPath outline;
    outline.addRoundedRect(page, unit, unit);
    painter.save();
    painter.setClipPath(outline);
    // The band's fill covers the top of the border, so the border is stroked again below with no
    // brush.
    painter.fillRect(QRectF(page.left(), page.top(), page.width(), 4 * unit), QColor(190, 30, 45));
    painter.restore();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(70, 80, 100), unit * 0.25));
    painter.drawRoundedRect(page, unit, unit);

    // Two rings that hold the page.
    painter.setPen(QPen(QColor(90, 90, 90), unit * 0.6, Qt::SolidLine, Qt::RoundCap));
    // Each ring runs from 1 to 3.5 units and crosses the page's top edge at 2 units.
    for (const qreal x : {5.0, 11.0})
        painter.drawLine(QPointF(x * unit, unit), QPointF(x * unit, 3.5 * unit));

    // The letter.
    QFont letter(QStringLiteral("Comic Sans MS"));
    letter.setBold(true);
    // At least 1 px, so very small sizes still give a usable font. For size 32 the letter is 17
    // px.
    letter.setPixelSize(qMax(1, qRound(8.5 * unit)));
    painter.setFont(letter);
    painter.setPen(QColor(30, 60, 130));
    // The text area starts under the 4-unit band, and its 9 units reach the bottom of the page.
    painter.drawText(QRectF(page.left(), page.top() + 4 * unit, page.width(), 9 * unit), Qt::AlignCenter,
                     QStringLiteral("A"));
    return picture;
}

} // namespace almarin
