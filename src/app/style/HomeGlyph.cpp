// SPDX-License-Identifier: GPL-3.0-or-later
#include "HomeGlyph.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// Draws each glyph with fixed coordinates on the canvas, so size and position come wholly from the
// painter's transform. HomeGlyph::paint() picks the helper for the kind and restores the painter
// afterwards, which lets the helpers set pen and brush freely. They share this pen, whose round
// caps reach half its width past the end of a line.
QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Outline of an open folder: the back with its tab, and the front flap tipped forward.
void drawFolderOpen(QPainter &p, const QColor &ink)
{
    p.setPen(roundPen(ink, 2));
    // drawPath() also fills, so a brush left set by the caller would turn the outline into a solid
    // shape.
    p.setBrush(Qt::NoBrush);
    QPainterPath back;
    back.moveTo(5.5, 10.5);
    back.lineTo(3, 10.5);
    back.lineTo(3, 19);
    // A second stroke from the same corner: the first runs down the left side, this one goes up
    // around the tab. Both ends stop at 10.5, the height of the flap's top edge.
    back.moveTo(3, 10.5);
    back.lineTo(3, 5);
    back.lineTo(9, 5);
    back.lineTo(11, 7);
    back.lineTo(19, 7);
    back.lineTo(19, 10.5);
    p.drawPath(back);
    QPainterPath flap;
    flap.moveTo(3, 19);
    flap.lineTo(6, 10.5);
    flap.lineTo(22, 10.5);
    flap.lineTo(19, 19);
    flap.closeSubpath();
    p.drawPath(flap);
}

// Outline of a closed folder with a plus sign on its front: adds a whole folder.
void drawFolderAdd(QPainter &p, const QColor &ink)
{
    p.setPen(roundPen(ink, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath folder;
    folder.moveTo(3, 19);
    folder.lineTo(3, 5);
    folder.lineTo(9, 5);
    folder.lineTo(11, 7);
    folder.lineTo(21, 7);
    folder.lineTo(21, 19);
    folder.closeSubpath();
    p.drawPath(folder);
    p.drawLine(QPointF(12, 10), QPointF(12, 16));
    p.drawLine(QPointF(9, 13), QPointF(15, 13));
}

// A gear: eight square-ended teeth around a ring with a round hole.
void drawSettings(QPainter &p, const QColor &ink)
{
    constexpr int teeth = 8;
    constexpr qreal outer = 10.5, inner = 7.8, hole = 3.2;
    QPainterPath gear;
    // The hole lies inside the outline, so a point in it is enclosed twice and stays unpainted.
    gear.setFillRule(Qt::OddEvenFill);
    const QPointF c(12, 12);
    const qreal step = 2 * M_PI / teeth;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = i * step;
        auto at = [&](qreal r, qreal angle) { return c + QPointF(r * std::cos(angle), r * std::sin(angle)); };
        // Angles are shares of the 45 degree step: each tooth starts midway from the previous one
        // at -22.5, rises from -9.9 to -7.2, and falls from 7.2 to 9.9.
        const QPointF points[] = {at(inner, a - step * 0.5), at(inner, a - step * 0.22), at(outer, a - step * 0.16),
                                  at(outer, a + step * 0.16), at(inner, a + step * 0.22)};
        for (const QPointF &point : points) {
            // Only the very first point starts the path; a move at each tooth would split the gear
            // into separate pieces.
            if (i == 0 && &point == &points[0])
                gear.moveTo(point);
            else
                gear.lineTo(point);
        }
    }
    gear.closeSubpath();
    gear.addEllipse(c, hole, hole);
    // The pen rounds the corners and adds 0.4 on both sides of the edge: teeth reach 10.9 from the
    // centre and the hole shrinks to 2.8.
    p.setPen(roundPen(ink, 0.8));
    p.setBrush(ink);
    p.drawPath(gear);
}

// A plus sign.
void drawAdd(QPainter &p, const QColor &ink)
{
    p.setPen(roundPen(ink, 2.4));
    p.drawLine(QPointF(12, 5), QPointF(12, 19));
    p.drawLine(QPointF(5, 12), QPointF(19, 12));
}

} // namespace

void HomeGlyph::paint(QPainter &painter, Kind kind, const QColor &ink)
{
    painter.save();
    switch (kind) {
    case Kind::Add:
        drawAdd(painter, ink);
        break;
    case Kind::FolderOpen:
        drawFolderOpen(painter, ink);
        break;
    case Kind::FolderAdd:
        drawFolderAdd(painter, ink);
        break;
    case Kind::Settings:
        drawSettings(painter, ink);
        break;
    }
    painter.restore();
}
