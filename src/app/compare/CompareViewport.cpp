// SPDX-License-Identifier: GPL-3.0-or-later
#include "CompareViewport.h"

#include <algorithm>
#include <cmath>

// Keeps one scale and one offset that place a picture in a view, and changes them for fitting,
// 1:1, zooming and panning. Changes of scale around a point go through setScaleAround(), and
// offsets other than those of fit() are bounded by clamped(). update() then stores scale, offset
// and the fitted flag together. That flag decides what a new view size or pixel ratio does: a
// fitted picture is fitted again, another one keeps its place as far as the limits allow.
CompareViewport::CompareViewport(QObject *parent)
    : QObject(parent)
{
}

bool CompareViewport::hasGeometry() const
{
    return !m_viewSize.isEmpty() && !m_imageSize.isEmpty();
}

void CompareViewport::setViewSize(QSizeF size)
{
    if (size == m_viewSize)
        return;
    const QSizeF old = m_viewSize;
    m_viewSize = size;
    emit viewSizeChanged();
    // An empty old size has no centre to keep, so the first real size fits too. Otherwise a view
    // going from 800 to 1000 wide moves the offset right by 100.
    if (m_fitted || old.isEmpty()) {
        fit();
        return;
    }
    // What was at the centre stays at the centre.
    const QPointF shift((size.width() - old.width()) / 2, (size.height() - old.height()) / 2);
    update(m_scale, clamped(m_offset + shift, m_scale), false);
}

void CompareViewport::setImageSize(QSizeF size)
{
    // An equal size keeps the current zoom and position; a different one drops them and fits.
    if (size == m_imageSize)
        return;
    m_imageSize = size;
    emit imageSizeChanged();
    fit();
}

void CompareViewport::setDevicePixelRatio(qreal ratio)
{
    // Zero, negative and NaN ratios become 1, since actualScale() and maxScale() divide by it.
    ratio = ratio > 0 ? ratio : 1;
    if (ratio == m_dpr)
        return;
    m_dpr = ratio;
    emit devicePixelRatioChanged();
    if (m_fitted) {
        fit();
        return;
    }
    if (hasGeometry())
        setScaleAround(std::clamp(m_scale, fitScale(), maxScale()),
                       QPointF(m_viewSize.width() / 2, m_viewSize.height() / 2));
    // zoom, actualScale and the scale limits changed, even where the scale did not.
    emit changed();
}

qreal CompareViewport::fitScale() const
{
    if (!hasGeometry())
        return actualScale();
    // A 4000x2000 picture in an 800x600 view at ratio 1 gives min(0.2, 0.3, 1) = 0.2.
    return std::min({m_viewSize.width() / m_imageSize.width(), m_viewSize.height() / m_imageSize.height(),
                     actualScale()});
}

qreal CompareViewport::maxScale() const
{
    return std::max(kMaxZoom / m_dpr, fitScale());
}

bool CompareViewport::actualSize() const
{
    // The tolerance is relative, because a scale reached through repeated zoom factors may miss 1
    // / m_dpr by a rounding error.
    return std::abs(m_scale - actualScale()) <= 1e-9 * actualScale();
}

void CompareViewport::fit()
{
    if (!hasGeometry()) {
        // Staying fitted here lets the next setViewSize() fit the picture once there is something
        // to measure.
        update(actualScale(), QPointF(), true);
        return;
    }
    const qreal scale = fitScale();
    const QPointF offset((m_viewSize.width() - m_imageSize.width() * scale) / 2,
                         (m_viewSize.height() - m_imageSize.height() * scale) / 2);
    update(scale, offset, true);
}

void CompareViewport::showActualSize(QPointF anchor)
{
    if (hasGeometry())
        setScaleAround(actualScale(), anchor);
}

void CompareViewport::showActualSize()
{
    showActualSize(QPointF(m_viewSize.width() / 2, m_viewSize.height() / 2));
}

void CompareViewport::zoomAt(QPointF point, qreal factor)
{
    // Written as !(factor > 0) so that NaN is refused along with zero and negative factors.
    if (!hasGeometry() || !(factor > 0) || !std::isfinite(factor))
        return;
    const qreal target = m_scale * factor;
    // The slack lets a zoom out that lands a rounding error above the fit scale still count as
    // fitted.
    if (target <= fitScale() * (1 + 1e-9)) {
        fit();
        return;
    }
    setScaleAround(std::min(target, maxScale()), point);
}

void CompareViewport::panBy(QPointF delta)
{
    if (!hasGeometry())
        return;
    // Only along a side where the picture is larger than the view: a picture that fits stays put.
    const QSizeF shown = m_imageSize * m_scale;
    const QPointF along(shown.width() > m_viewSize.width() ? delta.x() : 0,
                        shown.height() > m_viewSize.height() ? delta.y() : 0);
    // Leaves before update(), which would clear the fitted flag although nothing moved.
    if (along.isNull())
        return;
    update(m_scale, clamped(m_offset + along, m_scale), false);
}

QPointF CompareViewport::toImage(QPointF viewPoint) const
{
    return (viewPoint - m_offset) / m_scale;
}

void CompareViewport::setScaleAround(qreal scale, QPointF anchor)
{
    // Going from scale 1 to 2 around x = 400 with offset 0 gives 400 - 400 * 2 = -400, and image
    // pixel 400 is still drawn at -400 + 800 = 400.
    const QPointF offset = anchor - (anchor - m_offset) * (scale / m_scale);
    update(scale, clamped(offset, scale), false);
}

QPointF CompareViewport::clamped(QPointF offset, qreal scale) const
{
    // The picture keeps covering the view's centre point. Zooming in around any point of the
    // picture never breaks this, so such a zoom is never corrected.
    const QSizeF shown = m_imageSize * scale;
    const qreal cx = m_viewSize.width() / 2;
    const qreal cy = m_viewSize.height() / 2;
    // With a view 800 wide and a picture shown 1000 wide, x stays between -600 and 400: at either
    // end a picture edge lies on the centre.
    return QPointF(std::clamp(offset.x(), cx - shown.width(), cx), std::clamp(offset.y(), cy - shown.height(), cy));
}

void CompareViewport::update(qreal scale, QPointF offset, bool fitted)
{
    if (scale == m_scale && offset == m_offset && fitted == m_fitted)
        return;
    m_scale = scale;
    m_offset = offset;
    m_fitted = fitted;
    emit changed();
}
