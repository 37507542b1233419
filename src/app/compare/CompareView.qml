// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Quillby

// A finished task's original and output over the whole window: one picture area split by a
// handle that can be dragged, the original left of it and the output right of it, both at
// one zoom and offset (CompareViewport). Above it the two files' sizes, pixel sizes and the
// saving. Keys: F fits, 0 or Ctrl+0 shows 1:1, + and - zoom, arrows pan, 1/2/3 put the split
// at the left edge, the middle or the right edge, Escape closes. On closing, the keyboard
// goes back to what had it before, and the pictures are let go.
Popup {
    id: view

    // Where the split is, from 0 (left edge: all output) to 1 (right edge: all original).
    property real split: 0.5

    readonly property alias images: images
    readonly property alias viewport: viewport

    // The item that had the keyboard when the view opened.
    property Item _returnFocus: null
    // The largest picture the fit layers ask for: the picture area in device pixels, taken
    // when the view opens and again once a resize settles.
    property size _fitBound: Qt.size(0, 0)
    readonly property color _stageColor: Theme.dark ? "#151C1F" : "#263238"

    // What the output was asked for and how close it came ("Balanced, Butteraugli 0.72");
    // empty for the service's outputs.
    property string qualityText: ""

    // Shows the original at `originalPath` beside its output at `outputPath`.
    function open(originalPath, outputPath, quality) {
        qualityText = quality ?? ""
        // The view's own items are not in the window until it opens: ask the overlay.
        _returnFocus = Overlay.overlay ? Overlay.overlay.Window.activeFocusItem : null
        split = 0.5
        stage.forgetFull()
        _fitBound = _currentBound()
        images.load(originalPath, outputPath)
        visible = true
    }

    function _currentBound() {
        const ratio = Math.max(1, stage.Screen.devicePixelRatio)
        return Qt.size(Math.ceil(stage.width * ratio), Math.ceil(stage.height * ratio))
    }

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    padding: 0
    // Not modal, though it covers the window: in the app's window, Qt 6.4 dropped the wheel
    // events meant for the picture under a modal popup (seen under X11). Covering everything,
    // it still takes every press.
    modal: false
    dim: false
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle { color: view._stageColor }

    enter: Transition {
        NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 120; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 100; easing.type: Easing.InCubic }
    }

    onClosed: {
        images.clear()
        stage.forgetFull()
        if (_returnFocus)
            _returnFocus.forceActiveFocus()
        _returnFocus = null
    }

    CompareImages {
        id: images
    }

    CompareViewport {
        id: viewport
        viewSize: Qt.size(stage.width, stage.height)
        devicePixelRatio: stage.Screen.devicePixelRatio
        // The original's pixels set the frame; an output of another size is drawn over the
        // same rectangle, so both sides keep showing the same place.
        imageSize: images.originalPixelSize.width > 0
                   ? Qt.size(images.originalPixelSize.width, images.originalPixelSize.height)
                   : images.outputPixelSize.width > 0
                     ? Qt.size(images.outputPixelSize.width, images.outputPixelSize.height)
                     : Qt.size(0, 0)
    }

    contentItem: Item {
        id: root

        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: qsTr("Compare %1 with its compressed output")
                         .arg(images.originalPath.slice(images.originalPath.lastIndexOf("/") + 1))

        Keys.onPressed: (event) => {
            const centre = Qt.point(stage.width / 2, stage.height / 2)
            switch (event.key) {
            case Qt.Key_Escape:
                view.close()
                break
            case Qt.Key_F:
                viewport.fit()
                break
            case Qt.Key_0:
                viewport.showActualSize()
                break
            case Qt.Key_1:
                view.split = 0
                break
            case Qt.Key_2:
                view.split = 0.5
                break
            case Qt.Key_3:
                view.split = 1
                break
            case Qt.Key_Plus:
            case Qt.Key_Equal:
                viewport.zoomAt(centre, 1.25)
                break
            case Qt.Key_Minus:
                viewport.zoomAt(centre, 0.8)
                break
            case Qt.Key_Left:
                viewport.panBy(Qt.point(48, 0))
                break
            case Qt.Key_Right:
                viewport.panBy(Qt.point(-48, 0))
                break
            case Qt.Key_Up:
                viewport.panBy(Qt.point(0, 48))
                break
            case Qt.Key_Down:
                viewport.panBy(Qt.point(0, -48))
                break
            case Qt.Key_Tab:
            case Qt.Key_Backtab:
                // The keyboard stays in the view while it is open.
                break
            default:
                return
            }
            event.accepted = true
        }

        CompareHeader {
            id: header
            anchors.left: parent.left
            anchors.right: parent.right
            images: images
            qualityText: view.qualityText
            onCloseRequested: view.close()
        }

        CompareStage {
            id: stage
            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            images: images
            viewport: viewport
            fitBound: view._fitBound
            split: view.split
            onSplitMoved: (split) => view.split = split
            onResizeSettled: if (view.visible) view._fitBound = view._currentBound()
        }
    }
}
