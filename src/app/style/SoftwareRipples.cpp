// SPDX-License-Identifier: GPL-3.0-or-later
#include "SoftwareRipples.h"

#include <QQuickItem>
#include <QSGRendererInterface>

#include <cstring>

namespace {

bool isRipple(const QQuickItem *item)
{
    return std::strcmp(item->metaObject()->className(), "QQuickMaterialRipple") == 0;
}

// Hidden items are skipped: one that shows again is walked in the frame it shows in, before
// anything of it is drawn.
void layerRipplesIn(QQuickItem *item)
{
    if (!item->isVisible())
        return;
    if (isRipple(item)) {
        QObject *layer = item->property("layer").value<QObject *>();
        if (layer && !layer->property("enabled").toBool())
            layer->setProperty("enabled", true);
        return;
    }
    const QList<QQuickItem *> children = item->childItems();
    for (QQuickItem *child : children)
        layerRipplesIn(child);
}

} // namespace

SoftwareRipples::SoftwareRipples(QObject *parent)
    : QObject(parent)
{
}

void SoftwareRipples::setWindow(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (m_window && softwareRenderer()) {
        // Each frame, on the window's thread, before its items are synchronised with what
        // the renderer draws: a ripple made or shown in it is layered before it is drawn.
        connect(m_window, &QQuickWindow::afterAnimating, this, &SoftwareRipples::layerRipples);
        layerRipples();
    }
    emit windowChanged();
}

bool SoftwareRipples::softwareRenderer() const
{
    if (m_window && m_window->rendererInterface())
        return m_window->rendererInterface()->graphicsApi() == QSGRendererInterface::Software;
    return QQuickWindow::graphicsApi() == QSGRendererInterface::Software;
}

void SoftwareRipples::layerRipples()
{
    if (m_window)
        layerRipplesIn(m_window->contentItem());
}
