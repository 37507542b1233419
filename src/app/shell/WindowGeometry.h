// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <optional>

class QWindow;
class SettingStore;

// Keeps the window's position and size between runs, in the settings store.
class WindowGeometry : public QObject
{
    Q_OBJECT
public:
    // How long a window must rest after a move or resize before it is stored.
    static constexpr int SettleMs = 500;
    // How much of a window's top edge (where its title bar is) must lie on one screen.
    static constexpr int GripWidth = 64;
    static constexpr int GripHeight = 16;

    // Follows the window from now on: its geometry is stored once it settles after a change
    // while it is a normal window (never maximized, full-screen or minimized), and at quit.
    WindowGeometry(QWindow *window, SettingStore &settings, QObject *parent = nullptr);

    // The stored geometry when the user could grab it: a GripWidth x GripHeight piece of its
    // top edge lies on one of the screens (their areas given); else none.
    static std::optional<QRect> usable(const QRect &stored, const QList<QRect> &screens);
    // The screens' areas now.
    static QList<QRect> screenAreas();

private:
    void changed();
    void store();

    QPointer<QWindow> m_window;
    SettingStore &m_store;
    QTimer m_settle;
    std::optional<QRect> m_stored;
};
