// SPDX-License-Identifier: GPL-3.0-or-later
#include "GlyphIcon.h"

#include <QPainter>

#include <cmath>

// The setters drop unchanged values, then schedule a repaint and tell QML; paint() maps the
// glyph's canvas onto the centred square and leaves the drawing to HomeGlyph.
GlyphIcon::GlyphIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_glyphSize, m_glyphSize);
}

void GlyphIcon::setGlyph(Glyph glyph)
{
    if (glyph == m_glyph)
        return;
    m_glyph = glyph;
    update();
    emit glyphChanged();
}

void GlyphIcon::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void GlyphIcon::setGlyphSize(qreal size)
{
    if (qFuzzyCompare(size, m_glyphSize) || size <= 0)
        return;
    m_glyphSize = size;
    setImplicitSize(size, size);
    update();
    emit glyphSizeChanged();
}

void GlyphIcon::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    // Whole logical pixels, as a centred picture would sit.
    painter->translate(std::round((width() - m_glyphSize) / 2), std::round((height() - m_glyphSize) / 2));
    // Scaling comes after the move, so the rounded offset stays in item pixels. A glyph of 36 in
    // an item of 48 starts at 6 and is drawn 1.5 times as large.
    painter->scale(m_glyphSize / HomeGlyph::canvas, m_glyphSize / HomeGlyph::canvas);
    // The cast holds because each Glyph value is defined from its Kind.
    HomeGlyph::paint(*painter, static_cast<HomeGlyph::Kind>(m_glyph), m_color);
}
