// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// A round button's face: a disc of `color` with Material's shadow of elevation 2 below it,
// painted into one picture. The style's own face renders every button into layers and
// blurs three shadows with shaders, which costs a software-rendered first frame more than the
// rest of the home page. The disc fills the item less `margin` on each side; the shadow uses
// the margin, so a button gives its background negative insets of that size.
class RaisedDisc : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    // Room around the disc for its shadow, in logical pixels.
    Q_PROPERTY(qreal margin READ margin CONSTANT)
public:
    explicit RaisedDisc(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    static constexpr qreal margin() { return 10; }

    void paint(QPainter *painter) override;

signals:
    void colorChanged();

private:
    QColor m_color = Qt::white;
};
