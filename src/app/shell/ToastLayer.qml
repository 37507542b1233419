// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillby

// Hosts every toast of the window. Declared anywhere in the window, it moves its toast host
// into the window's overlay, above the popups there (the settings sheet included), and the
// host fills the window. Toasts shown at the same time stack in one column centred in the
// window, the newest at the bottom, where the eye goes next when reading down; each ends on its
// own timeline, and the column closes up smoothly when one goes.
Item {
    id: toastLayer

    // Popups in the overlay use small z values; toasts must always lie above them.
    readonly property real toastZ: 1000000
    readonly property Item host: host
    // Kept free to the window's edges (as each toast keeps), and between two toasts.
    readonly property int margin: 50
    readonly property int spacing: 10
    // Movements of the stack, in ms.
    readonly property int moveDuration: 200

    // Toasts currently shown, oldest (topmost) first.
    readonly property var toasts: {
        const shown = []
        for (let i = 0; i < host.children.length; ++i) {
            const child = host.children[i]
            if (child.objectName === "toast" && child.visible && !child.ending)
                shown.push(child)
        }
        return shown
    }

    anchors.fill: parent

    Item {
        id: host
        anchors.fill: parent
        z: toastLayer.toastZ
    }

    // Where a shown toast's top goes: the stack centred, or, taller than the window, keeping
    // its newest toasts in view.
    function _topOf(toast) {
        const shown = toasts
        let height = spacing * (shown.length - 1)
        for (const t of shown)
            height += t.height
        let y = height <= host.height - 2 * margin ? (host.height - height) / 2 : host.height - margin - height
        for (const t of shown) {
            if (t === toast)
                return Math.round(y)
            y += t.height + spacing
        }
        // Ending: hidden, so its place no longer matters.
        return 0
    }

    // The overlay exists only once the layer is in a window, which for a view's root item is
    // after this component completes.
    function _moveHostToOverlay() {
        const overlay = toastLayer.Overlay.overlay
        host.parent = overlay ? overlay : toastLayer
    }
    Component.onCompleted: _moveHostToOverlay()
    Window.onWindowChanged: Qt.callLater(_moveHostToOverlay)
    Component.onDestruction: host.parent = toastLayer

    function _show(text) {
        const same = toasts.find(t => t.text === text)
        if (same) {
            same.repeat()
            return
        }
        // A new toast enters just below the stack as it stands and moves with it to its
        // place: every toast moves the same way at the same time, so none covers another.
        // The first appears in the middle at once.
        const last = toasts.length > 0 ? toasts[toasts.length - 1] : null
        const toast = toastComponent.createObject(host, {
            text: text, area: host, y: last ? last.y + last.height + spacing : 0
        })
        toast.placed = last !== null
        toast.visible = true
        toast.y = Qt.binding(() => toastLayer._topOf(toast))
        toast.placed = true
    }

    Component {
        id: toastComponent
        Toast {
            id: toast
            // Moves smoothly once placed: when others come or go.
            property bool placed: false
            objectName: "toast"
            // Made hidden and shown once in place: showing is what screen readers announce.
            visible: false
            Behavior on y {
                enabled: toast.placed
                NumberAnimation { duration: toastLayer.moveDuration; easing.type: Easing.OutCubic }
            }
        }
    }

    Connections {
        target: Toaster
        function onToastRequested(text) {
            toastLayer._show(text)
        }
    }
}
