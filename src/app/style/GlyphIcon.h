// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "HomeGlyph.h"

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// One of the home screen's glyphs, painted in `color` at `glyphSize`, centred in the item.
// Painted rather than read from a picture: Qt Quick's first picture load opens every image
// plugin there is, which the first frame should not wait for; and a drawing stays sharp at
// any screen scale.
class GlyphIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Glyph glyph READ glyph WRITE setGlyph NOTIFY glyphChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // The glyph's side in logical pixels; its drawing is made for 24.
    Q_PROPERTY(qreal glyphSize READ glyphSize WRITE setGlyphSize NOTIFY glyphSizeChanged)
public:
    enum Glyph {
        Add = int(HomeGlyph::Kind::Add),
        FolderOpen = int(HomeGlyph::Kind::FolderOpen),
        FolderAdd = int(HomeGlyph::Kind::FolderAdd),
        Settings = int(HomeGlyph::Kind::Settings),
    };
    Q_ENUM(Glyph)

    explicit GlyphIcon(QQuickItem *parent = nullptr);

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph glyph);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal glyphSize() const { return m_glyphSize; }
    void setGlyphSize(qreal size);

    void paint(QPainter *painter) override;

signals:
    void glyphChanged();
    void colorChanged();
    void glyphSizeChanged();

private:
    Glyph m_glyph = Add;
    QColor m_color = Qt::black;
    qreal m_glyphSize = HomeGlyph::canvas;
};
