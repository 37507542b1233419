// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A round button's face: a disc of `color` with the Material shadow of its `elevation` below
// it, painted into one picture. The style's own face renders every button into layers and
// blurs three shadows with shaders, which costs a software-rendered first frame more than the
// rest of the home page. The disc fills the item less `margin` on each side; the shadow uses
// the margin, so a button gives its background negative insets of that size.
class RaisedDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Material's elevation, 0 (flat) to 4; higher values draw as 4.
    Q_PROPERTY(int elevation READ elevation WRITE setElevation NOTIFY elevationChanged)
    // Room around the disc for its shadow, in logical pixels.
    Q_PROPERTY(qreal margin READ margin CONSTANT)
public:
    explicit RaisedDisc(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    int elevation() const { return m_elevation; }
    void setElevation(int elevation);
    static constexpr qreal margin() { return 10; }

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void elevationChanged();

private:
    QColor m_color = Qt::white;
    int m_elevation = 2;
};
