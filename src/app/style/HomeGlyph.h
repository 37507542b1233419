// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

class QPainter;

// The home screen's button glyphs as drawings on a 24x24 canvas, in one ink. The window paints
// them at any scale (GlyphIcon); the artwork tool writes the same drawings as PNGs.
class HomeGlyph
{
public:
    enum class Kind { Add, FolderOpen, FolderAdd, Settings };

    static constexpr qreal canvas = 24;

    // Draws `kind` into the 24x24 square at the painter's origin; antialiasing is the caller's.
    static void paint(QPainter &painter, Kind kind, const QColor &ink);
};
