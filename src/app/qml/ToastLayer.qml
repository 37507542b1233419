import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillby

// Hosts every toast of the window. Declared anywhere in the window, it moves its toast host
// into the window's overlay, above the popups there (the settings sheet included), and the
// host fills the window. New toasts are added last, so the newest lies on top; each ends on
// its own timeline.
Item {
    id: layer

    // Popups in the overlay use small z values; toasts must always lie above them.
    readonly property real toastZ: 1000000
    readonly property Item host: host

    // Toasts currently shown, oldest first.
    readonly property var toasts: {
        const shown = []
        for (let i = 0; i < host.children.length; ++i)
            if (host.children[i].objectName === "toast")
                shown.push(host.children[i])
        return shown
    }

    anchors.fill: parent

    Item {
        id: host
        anchors.fill: parent
        z: layer.toastZ
    }

    // The overlay exists only once the layer is in a window, which for a view's root item is
    // after this component completes.
    function _moveHostToOverlay() {
        const overlay = layer.Overlay.overlay
        host.parent = overlay ? overlay : layer
    }
    Component.onCompleted: _moveHostToOverlay()
    Window.onWindowChanged: Qt.callLater(_moveHostToOverlay)
    Component.onDestruction: host.parent = layer

    Component {
        id: toastComponent
        Toast { objectName: "toast" }
    }

    Connections {
        target: Toaster
        function onToastRequested(text) {
            toastComponent.createObject(host, { text: text })
        }
    }
}
