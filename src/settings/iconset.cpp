/*
 * Draws the program's icons in code rather than loading image files: each icon is a free function
 * that paints one picture with plain Qt shapes. The painters sit in a fixed table whose order
 * gives the icon numbers, so the first painter is icon 1. IconImage is the only way in: it checks
 * the number, makes a transparent pixmap, hands a fresh antialiased painter to the chosen function
 * and returns the picture. Every painter uses the same space, 0 to 32 on both axes with the centre
 * at 16,16.
 */
#include "settings/iconset.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <array>
#include <cmath>

namespace almarin {

namespace {

// Side of every icon in pixels. The painters' coordinates are written for this size, so changing
// it alone leaves the pictures at their old scale in one corner or cut off.
constexpr int kSize = 32;

using Painter = void (*)(QPainter&);

void paintCalendarPage(QPainter& p)
{
    p.setBrush(QColor(250, 250, 245));
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.drawRoundedRect(QRectF(4, 6, 24, 22), 3, 3);
    // The header band overdraws the top 7 pixels of the page just drawn, so it has to come after
    // the page.
    p.setBrush(QColor(200, 40, 40));
    p.drawRect(QRectF(4, 6, 24, 7));
    p.setPen(QPen(QColor(60, 60, 60), 2));
    // The two rings stick out above the page's top edge, from y 3 to 9.
    p.drawLine(QPointF(10, 3), QPointF(10, 9));
    p.drawLine(QPointF(22, 3), QPointF(22, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(90, 90, 90));
    // A 4-by-3 grid of day marks, columns 5 apart from x 7 and rows 4 apart from y 15. The last
    // mark ends at x 22+3 = 25 and y 23+2 = 25, inside the page.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            p.drawRect(QRectF(7 + col * 5, 15 + row * 4, 3, 2));
}

void paintClock(QPainter& p)
{
    p.setBrush(QColor(255, 250, 220));
    p.setPen(QPen(QColor(40, 70, 140), 2.5));
    p.drawEllipse(QPointF(16, 16), 12, 12);
    p.setPen(QPen(QColor(30, 30, 30), 2, Qt::SolidLine, Qt::RoundCap));
    // A longer hand points straight up 8 pixels and a shorter one points toward the lower right.
    p.drawLine(QPointF(16, 16), QPointF(16, 8));
    p.drawLine(QPointF(16, 16), QPointF(22, 19));
}

void paintBell(QPainter& p)
{
    QPainterPath bell;
    bell.moveTo(8, 24);
    // The two curves mirror each other about x 16 and meet at the top at 16,7. Closing the subpath
    // draws the straight rim from 24,24 back to 8,24.
    bell.cubicTo(10, 20, 9, 8, 16, 7);
    bell.cubicTo(23, 8, 22, 20, 24, 24);
    bell.closeSubpath();
    p.setBrush(QColor(235, 185, 40));
    p.setPen(QPen(QColor(120, 80, 10), 1.5));
    p.drawPath(bell);
    p.drawEllipse(QPointF(16, 26), 2.5, 2.5);
    p.drawLine(QPointF(16, 4), QPointF(16, 7));
}

void paintPen(QPainter& p)
{
    // Moves the origin to the centre and turns the axes 45 degrees, so the body drawn along the y
    // axis shows diagonally. The painter is thrown away after one icon, so the transform needs no
    // restoring.
    p.translate(16, 16);
    p.rotate(45);
    p.setPen(QPen(QColor(30, 30, 60), 1.2));
    p.setBrush(QColor(40, 90, 200));
    p.drawRect(QRectF(-3, -13, 6, 19));
    p.setBrush(QColor(230, 200, 150));
    p.drawPolygon(QPolygonF({QPointF(-3, 6), QPointF(3, 6), QPointF(0, 13)}));
}

void paintStar(QPainter& p)
{
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const double radius = i % 2 == 0 ? 13 : 5.5;
        // Ten points alternate between radius 13 and radius 5.5, 36 degrees apart, starting
        // straight up at -90 degrees. For example, i = 0 gives 16,4, the top tip. The centre is at
        // y 17, so the star sits one pixel low.
        const double angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(16 + radius * std::cos(angle), 17 + radius * std::sin(angle));
    }
    p.setBrush(QColor(250, 200, 30));
    p.setPen(QPen(QColor(160, 110, 0), 1.5));
    p.drawPolygon(star);
}

void paintSun(QPainter& p)
{
    p.setPen(QPen(QColor(230, 140, 0), 2, Qt::SolidLine, Qt::RoundCap));
    for (int i = 0; i < 8; ++i) {
        // Eight rays 45 degrees apart, each running from radius 9 to 14. The disc of radius 7
        // drawn afterwards leaves a 2-pixel gap before the rays.
        const double angle = i * M_PI / 4;
        p.drawLine(QPointF(16 + 9 * std::cos(angle), 16 + 9 * std::sin(angle)),
                   QPointF(16 + 14 * std::cos(angle), 16 + 14 * std::sin(angle)));
    }
    p.setBrush(QColor(255, 210, 40));
    p.drawEllipse(QPointF(16, 16), 7, 7);
}

void paintMoon(QPainter& p)
{
    QPainterPath moon;
    moon.addEllipse(QPointF(15, 16), 12, 12);
    QPainterPath cut;
    // The crescent is the large disc minus a smaller disc shifted up and right, so the lit part
    // faces the lower left.
    cut.addEllipse(QPointF(21, 12), 10, 10);
    p.setBrush(QColor(240, 230, 150));
    p.setPen(QPen(QColor(120, 110, 40), 1.2));
    p.drawPath(moon.subtracted(cut));
}

// The diary itself: a bound book with a bookmark and a written page.
void paintDiary(QPainter& p)
{
    p.setPen(QPen(QColor(70, 30, 10), 1.5));
    p.setBrush(QColor(150, 60, 30));
    p.drawRoundedRect(QRectF(5, 3, 22, 26), 2, 2);
    p.setBrush(QColor(250, 245, 225));
    p.drawRect(QRectF(9, 6, 15, 20));
    p.setPen(QPen(QColor(110, 110, 140), 1));
    for (int line = 0; line < 5; ++line)
        p.drawLine(QPointF(11, 10 + line * 3.5), QPointF(22, 10 + line * 3.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(210, 30, 40));
    // The bookmark is drawn last and without a pen over cover and page. Its bottom edge is notched
    // up to y 10.
    p.drawPolygon(
        QPolygonF({QPointF(19, 3), QPointF(23, 3), QPointF(23, 12), QPointF(21, 10), QPointF(19, 12)}));
}

void paintGear(QPainter& p)
{
    p.setPen(QPen(QColor(60, 60, 70), 1.2));
    p.setBrush(QColor(150, 155, 170));
    QPolygonF teeth;
    for (int i = 0; i < 16; ++i) {
        // The integer division pairs the points: 0 and 1 lie on radius 13, 2 and 3 on radius 10,
        // and so on. Sixteen points 22.5 degrees apart thus give four flat-topped teeth.
        const double radius = (i / 2) % 2 == 0 ? 13 : 10;
        const double angle = i * M_PI / 8;
        teeth << QPointF(16 + radius * std::cos(angle), 16 + radius * std::sin(angle));
    }
    p.drawPolygon(teeth);
    p.setBrush(QColor(240, 240, 240));
    p.drawEllipse(QPointF(16, 16), 4, 4);
}

void paintHeart(QPainter& p)
{
    QPainterPath heart;
    heart.moveTo(16, 27);
    heart.cubicTo(2, 17, 6, 4, 16, 11);
    // Both curves start and end at the bottom point 16,27 and meet at the dip 16,11, so the path
    // closes without closeSubpath.
    heart.cubicTo(26, 4, 30, 17, 16, 27);
    p.setBrush(QColor(220, 40, 70));
    p.setPen(QPen(QColor(120, 10, 30), 1.5));
    p.drawPath(heart);
}

void paintLeaf(QPainter& p)
{
    QPainterPath leaf;
    leaf.moveTo(6, 26);
    leaf.cubicTo(6, 10, 16, 4, 27, 5);
    leaf.cubicTo(27, 18, 20, 27, 6, 26);
    p.setBrush(QColor(70, 170, 60));
    p.setPen(QPen(QColor(30, 90, 20), 1.5));
    p.drawPath(leaf);
    // The midrib runs from the stem corner toward the tip and is drawn over the filled leaf.
    p.drawLine(QPointF(6, 26), QPointF(22, 10));
}

void paintEnvelope(QPainter& p)
{
    p.setBrush(QColor(245, 240, 220));
    p.setPen(QPen(QColor(90, 80, 60), 1.5));
    p.drawRect(QRectF(4, 8, 24, 17));
    // The flap is an open polyline drawn over the body, meeting its top corners.
    p.drawPolyline(QPolygonF({QPointF(4, 8), QPointF(16, 18), QPointF(28, 8)}));
}

void paintHouse(QPainter& p)
{
    p.setPen(QPen(QColor(80, 40, 20), 1.5));
    p.setBrush(QColor(200, 70, 40));
    // The roof's base and the wall's top share y 15, so the wall's outline covers the roof's lower
    // edge.
    p.drawPolygon(QPolygonF({QPointF(3, 15), QPointF(16, 4), QPointF(29, 15)}));
    p.setBrush(QColor(240, 220, 170));
    p.drawRect(QRectF(7, 15, 18, 13));
    p.setBrush(QColor(110, 70, 40));
    p.drawRect(QRectF(14, 20, 5, 8));
}

// Icon 8, the default of every row, is the diary.
constexpr std::array<Painter, 13> kPainters{{paintCalendarPage, paintClock, paintBell, paintPen, paintStar,
                                             paintSun, paintMoon, paintDiary, paintGear, paintHeart,
                                             paintLeaf, paintEnvelope, paintHouse}};

} // namespace

int IconCount()
{
    return int(kPainters.size());
}

QPixmap IconImage(int number)
{
    // Numbers start at 1. Zero, negatives and anything above the 13 painters give a null pixmap
    // without painting.
    if (number < 1 || number > IconCount())
        return QPixmap();
    QPixmap pixmap(kSize, kSize);
    // The painters leave the corners unpainted, and a new QPixmap's contents are undefined, so the
    // fill gives each icon a see-through background.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The index is the number minus one: icon 8 is kPainters[7], paintDiary.
    kPainters[size_t(number - 1)](painter);
    return pixmap;
}

} // namespace almarin
