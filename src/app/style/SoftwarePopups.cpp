// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoftwarePopups.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

// Watches the children of one overlay and, under the software renderer, turns off the background
// layers that rely on an effect. setOverlay() moves the watch to a new overlay and flattens what
// is already there; later popups arrive through childrenChanged.
SoftwarePopups::SoftwarePopups(QObject *parent)
    : QObject(parent)
{
}

void SoftwarePopups::setOverlay(QQuickItem *overlay)
{
    if (overlay == m_overlay)
        return;
    if (m_overlay)
        disconnect(m_overlay, nullptr, this, nullptr);
    m_overlay = overlay;
    if (m_overlay)
        connect(m_overlay, &QQuickItem::childrenChanged, this, &SoftwarePopups::flattenPopups);
    flattenPopups();
    emit overlayChanged();
}

bool SoftwarePopups::softwareRenderer() const
{
    const QQuickWindow *window = m_overlay ? m_overlay->window() : nullptr;
    if (window && window->rendererInterface())
        return window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    // Without a window, or before it has a renderer interface, the answer is the API chosen for
    // the whole process.
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
}

void SoftwarePopups::flattenPopups()
{
    if (!m_overlay || !softwareRenderer())
        return;
    // Each popup comes into the overlay as its own item, whose background is the style's.
    for (QQuickItem *popup : m_overlay->childItems()) {
        // An item without such a property yields an invalid variant, hence a null pointer, and is
        // passed over.
        auto *background = popup->property("background").value<QQuickItem *>();
        QObject *layer = background ? background->property("layer").value<QObject *>() : nullptr;
        if (layer && layer->property("enabled").toBool() && layer->property("effect").value<QObject *>())
            layer->setProperty("enabled", false);
    }
}
