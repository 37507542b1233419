// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

// Where the compare view draws its picture: one scale and one offset that both sides share.
// Scale is in view units per image pixel; the offset is the picture's top-left corner in the
// view. Fit shows the whole picture without enlarging it past 1:1 and keeps doing so while
// the view changes size; 1:1 is one image pixel per device pixel. The picture always covers
// the view's centre, so it can never be panned or zoomed out of sight.
class CompareViewport : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QSizeF viewSize READ viewSize WRITE setViewSize NOTIFY viewSizeChanged)
    Q_PROPERTY(QSizeF imageSize READ imageSize WRITE setImageSize NOTIFY imageSizeChanged)
    Q_PROPERTY(qreal devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY devicePixelRatioChanged)
    Q_PROPERTY(qreal scale READ scale NOTIFY changed)
    Q_PROPERTY(QPointF offset READ offset NOTIFY changed)
    // The picture's rectangle in the view.
    Q_PROPERTY(QRectF imageRect READ imageRect NOTIFY changed)
    Q_PROPERTY(bool fitted READ fitted NOTIFY changed)
    Q_PROPERTY(bool actualSize READ actualSize NOTIFY changed)
    // Device pixels per image pixel: 1 at 1:1.
    Q_PROPERTY(qreal zoom READ zoom NOTIFY changed)
    Q_PROPERTY(qreal fitScale READ fitScale NOTIFY changed)
    Q_PROPERTY(qreal actualScale READ actualScale NOTIFY changed)
    Q_PROPERTY(qreal maxScale READ maxScale NOTIFY changed)
public:
    // The closest zoom: this many device pixels per image pixel.
    static constexpr qreal kMaxZoom = 32;

    explicit CompareViewport(QObject *parent = nullptr);

    // The whole picture, centred.
    Q_INVOKABLE void fit();
    // One image pixel per device pixel, keeping the image point at `anchor` (a view point)
    // where it is; the view's centre when none is given.
    Q_INVOKABLE void showActualSize(QPointF anchor);
    Q_INVOKABLE void showActualSize();
    // Multiplies the scale by `factor` (within fit and the closest zoom), keeping the image
    // point under `point` there. Reaching the fit scale fits the picture again.
    Q_INVOKABLE void zoomAt(QPointF point, qreal factor);
    Q_INVOKABLE void panBy(QPointF delta);
    // The image pixel position shown at a view point.
    Q_INVOKABLE QPointF toImage(QPointF viewPoint) const;

    QSizeF viewSize() const { return m_viewSize; }
    void setViewSize(QSizeF size);
    QSizeF imageSize() const { return m_imageSize; }
    void setImageSize(QSizeF size);
    qreal devicePixelRatio() const { return m_dpr; }
    void setDevicePixelRatio(qreal ratio);

    qreal scale() const { return m_scale; }
    QPointF offset() const { return m_offset; }
    QRectF imageRect() const { return QRectF(m_offset, m_imageSize * m_scale); }
    bool fitted() const { return m_fitted; }
    bool actualSize() const;
    qreal zoom() const { return m_scale * m_dpr; }
    qreal fitScale() const;
    qreal actualScale() const { return 1.0 / m_dpr; }
    qreal maxScale() const;

signals:
    void viewSizeChanged();
    void imageSizeChanged();
    void devicePixelRatioChanged();
    void changed();

private:
    bool hasGeometry() const;
    void setScaleAround(qreal scale, QPointF anchor);
    QPointF clamped(QPointF offset, qreal scale) const;
    void update(qreal scale, QPointF offset, bool fitted);

    QSizeF m_viewSize;
    QSizeF m_imageSize;
    qreal m_dpr = 1;
    qreal m_scale = 1;
    QPointF m_offset;
    bool m_fitted = true;
};
