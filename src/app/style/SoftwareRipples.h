// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QtQml/qqmlregistration.h>

// Keeps the Material style's ripples (the tint of a hovered, focused or pressed button, check
// box, list entry or chooser row) in place under Qt Quick's software renderer. A ripple draws
// under a plain scene graph node, and that renderer remembers where only transform, clip and
// opacity nodes lie: each time a ripple changed it was drawn at the window's top-left corner,
// unclipped (a grey rectangle there after a button was hovered, a large tinted disc over a
// chooser), while the control itself showed no tint. A ripple drawn into a layer of its own
// lies where its item is. Every ripple in the window gets one before it is first drawn; other
// renderers are left alone.
//     SoftwareRipples { window: someWindow }
class SoftwareRipples : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickWindow *window READ window WRITE setWindow NOTIFY windowChanged)
public:
    explicit SoftwareRipples(QObject *parent = nullptr);

    QQuickWindow *window() const { return m_window; }
    void setWindow(QQuickWindow *window);

    // Whether the window draws with the software renderer.
    bool softwareRenderer() const;

signals:
    void windowChanged();

private:
    void layerRipples();

    QPointer<QQuickWindow> m_window;
};
