// SPDX-License-Identifier: GPL-3.0-or-later
#include "RaisedDisc.h"

#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One of the three shadows of an elevation, as CSS box-shadow gives it: moved down by
// `offset`, grown by `spread`, blurred over `blur`, black at `opacity`.
struct Shadow
{
    qreal offset;
    qreal blur;
    qreal spread;
    qreal opacity;
};

// Material Design's three shadows (umbra, penumbra, ambient) at elevation 2, the round
// buttons' own, as Qt's Material style and the web draw them.
constexpr std::array<Shadow, 3> shadows{{{1, 5, 0, 0.2}, {2, 2, 0, 0.14}, {3, 1, -2, 0.12}}};

// A disc of radius `radius` blurred by a Gaussian of deviation `sigma`: across its edge the
// coverage falls as the normal distribution's tail, which a radial gradient follows closely
// enough at this size.
void paintBlurredDisc(QPainter &painter, QPointF centre, qreal radius, qreal sigma, qreal opacity)
{
    if (radius <= 0)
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

// The disc and its shadows, for an item of `size` with the disc `margin` in from its sides.
void paintFace(QPainter &painter, QSizeF size, qreal margin, const QColor &color)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = std::min(size.width(), size.height()) / 2 - margin;
    if (radius <= 0)
        return;
    const QPointF centre(size.width() / 2, size.height() / 2);
    // CSS's blur radius is twice the Gaussian's deviation.
    for (const Shadow &shadow : shadows)
        paintBlurredDisc(painter, centre + QPointF(0, shadow.offset), radius + shadow.spread, shadow.blur / 2,
                         shadow.opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(centre, radius, radius);
}

// Faces already painted, newest first. The round buttons share one size and, but for the one
// under the pointer, one colour: the gradients are drawn once and the picture copied, which
// the first frame feels (each face takes a third of a millisecond to paint).
struct Face
{
    QSize pixels;
    qreal devicePixelRatio;
    QRgb color;
    QImage image;
};
constexpr qsizetype keptFaces = 8;

QImage paintedFace(QSizeF size, qreal devicePixelRatio, qreal margin, const QColor &color)
{
    const QSize pixels = (size * devicePixelRatio).toSize();
    static QMutex lock;
    static QList<Face> faces;
    const QMutexLocker locked(&lock);
    for (qsizetype i = 0; i < faces.size(); ++i) {
        const Face &face = faces[i];
        if (face.pixels == pixels && face.devicePixelRatio == devicePixelRatio && face.color == color.rgba()) {
            faces.move(i, 0);
            return faces.front().image;
        }
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintFace(painter, size, margin, color);
    painter.end();
    faces.prepend(Face{pixels, devicePixelRatio, color.rgba(), image});
    if (faces.size() > keptFaces)
        faces.removeLast();
    return image;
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

void RaisedDisc::paint(QPainter *painter)
{
    const QSizeF size(width(), height());
    if (size.isEmpty())
        return;
    painter->drawImage(QPointF(0, 0), paintedFace(size, painter->device()->devicePixelRatio(), margin(), m_color));
}
