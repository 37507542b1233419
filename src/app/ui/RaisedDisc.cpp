// SPDX-License-Identifier: GPL-3.0-or-later
#include "RaisedDisc.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One of the three shadows of an elevation, as CSS box-shadow gives it: moved down by
// `offset`, grown by `spread`, blurred over `blur`.
struct Shadow
{
    qreal offset;
    qreal blur;
    qreal spread;
};

// Material Design's shadows for elevations 0 to 4 (umbra, penumbra, ambient), as Qt's
// Material style and the web draw them.
constexpr std::array<std::array<Shadow, 3>, 5> shadows{{
    {{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
    {{{1, 3, 0}, {1, 1, 0}, {2, 1, -1}}},
    {{{1, 5, 0}, {2, 2, 0}, {3, 1, -2}}},
    {{{1, 8, 0}, {3, 4, 0}, {3, 3, -2}}},
    {{{2, 4, -1}, {4, 5, 0}, {1, 10, 0}}},
}};
constexpr std::array<qreal, 3> opacities{0.2, 0.14, 0.12};

// A disc of radius `radius` blurred by a Gaussian of deviation `sigma`: across its edge the
// coverage falls as the normal distribution's tail, which a radial gradient follows closely
// enough at this size.
void paintBlurredDisc(QPainter &painter, QPointF centre, qreal radius, qreal sigma, qreal opacity)
{
    if (radius <= 0 || opacity <= 0)
        return;
    painter.setPen(Qt::NoPen);
    if (sigma < 0.25) {
        painter.setBrush(QColor::fromRgbF(0, 0, 0, float(opacity)));
        painter.drawEllipse(centre, radius, radius);
        return;
    }
    const qreal outer = radius + 3 * sigma;
    QRadialGradient gradient(centre, outer);
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const qreal distance = radius - 3 * sigma + 6 * sigma * i / steps;
        const qreal coverage = 0.5 * std::erfc((distance - radius) / (sigma * std::sqrt(2.0)));
        gradient.setColorAt(std::clamp(distance / outer, 0.0, 1.0),
                            QColor::fromRgbF(0, 0, 0, float(opacity * coverage)));
    }
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
}

} // namespace

RaisedDisc::RaisedDisc(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void RaisedDisc::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
    emit colorChanged();
}

void RaisedDisc::setElevation(int elevation)
{
    elevation = std::clamp(elevation, 0, int(shadows.size()) - 1);
    if (elevation == m_elevation)
        return;
    m_elevation = elevation;
    update();
    emit elevationChanged();
}

void RaisedDisc::paint(QPainter *painter)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(width(), height()) / 2 - margin();
    if (radius <= 0)
        return;
    const QPointF centre(width() / 2, height() / 2);
    for (size_t i = 0; i < opacities.size(); ++i) {
        const Shadow &shadow = shadows[size_t(m_elevation)][i];
        if (shadow.offset == 0 && shadow.blur == 0 && shadow.spread == 0)
            continue;
        // CSS's blur radius is twice the Gaussian's deviation.
        paintBlurredDisc(*painter, centre + QPointF(0, shadow.offset), radius + shadow.spread, shadow.blur / 2,
                         opacities[i]);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_color);
    painter->drawEllipse(centre, radius, radius);
}
