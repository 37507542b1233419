// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowGeometry.h"

#include "SettingStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

// Every move, resize or visibility change of the window restarts one timer, and store() writes the
// geometry once that timer runs out, so a whole drag ends in a single write. Quitting while the
// timer runs stores at once instead. The static usable() and screenAreas() share no state with
// this: together they tell whether a stored rectangle can still be reached.
WindowGeometry::WindowGeometry(QWindow *window, SettingStore &settings, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_store(settings)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMs);
    connect(&m_settle, &QTimer::timeout, this, &WindowGeometry::store);
    for (auto signal : {&QWindow::xChanged, &QWindow::yChanged, &QWindow::widthChanged, &QWindow::heightChanged})
        connect(window, signal, this, &WindowGeometry::changed);
    connect(window, &QWindow::visibilityChanged, this, &WindowGeometry::changed);
    // The settle timer may still run when the window closes.
    connect(qApp, &QCoreApplication::aboutToQuit, this, [this] {
        if (m_settle.isActive()) {
            m_settle.stop();
            store();
        }
    });
}

void WindowGeometry::changed()
{
    m_settle.start();
}

void WindowGeometry::store()
{
    // Maximized and full-screen sizes say nothing of the size to come back to.
    if (!m_window || m_window->visibility() != QWindow::Windowed)
        return;
    const QRect geometry = m_window->geometry();
    // m_stored starts empty rather than from the settings, so the first settled geometry is always
    // handed to the store.
    if (m_stored == geometry)
        return;
    m_stored = geometry;
    m_store.set(Settings::windowGeometry, geometry);
}

std::optional<QRect> WindowGeometry::usable(const QRect &stored, const QList<QRect> &screens)
{
    if (!stored.isValid())
        return std::nullopt;
    const QRect topEdge(stored.x(), stored.y(), stored.width(), std::min(stored.height(), GripHeight));
    for (const QRect &screen : screens) {
        const QRect onScreen = topEdge.intersected(screen);
        // The strip must fit in height but may stick out sideways. An 800x600 window at (1800,
        // 100) on a 1920x1080 screen keeps 120 pixels and passes; at x 1900 it keeps 20 and fails.
        if (onScreen.width() >= std::min(GripWidth, stored.width()) && onScreen.height() >= topEdge.height())
            return stored;
    }
    return std::nullopt;
}

QList<QRect> WindowGeometry::screenAreas()
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas << screen->geometry();
    return areas;
}
