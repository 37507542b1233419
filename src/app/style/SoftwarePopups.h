// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Keeps popups readable under Qt Quick's software renderer. The Material style lifts a popup's
// background (drop-down lists, menus, dialogs, Qt's own file choosers) into a layer whose
// effect draws its shadow and the background itself through a shader, and the software
// renderer draws no shaders: the background vanished and the items showed over whatever lay
// below. There the layer is switched off as each popup comes into the window's overlay, so the
// background is drawn as it is, without its shadow. Other renderers are left alone.
//     SoftwarePopups { overlay: Overlay.overlay }
class SoftwarePopups : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *overlay READ overlay WRITE setOverlay NOTIFY overlayChanged)
public:
    explicit SoftwarePopups(QObject *parent = nullptr);

    QQuickItem *overlay() const { return m_overlay; }
    void setOverlay(QQuickItem *overlay);

    // Whether the window the overlay is in draws with the software renderer.
    bool softwareRenderer() const;

signals:
    void overlayChanged();

private:
    void flattenPopups();

    QPointer<QQuickItem> m_overlay;
};
