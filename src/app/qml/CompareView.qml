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
    readonly property color _accent: "#69F0AE"

    // Shows the original at `originalPath` beside its output at `outputPath`.
    function open(originalPath, outputPath) {
        // The view's own items are not in the window until it opens: ask the overlay.
        _returnFocus = Overlay.overlay ? Overlay.overlay.Window.activeFocusItem : null
        split = 0.5
        originalSide.fullWanted = false
        outputSide.fullWanted = false
        _fitBound = _currentBound()
        images.load(originalPath, outputPath)
        visible = true
    }

    function _currentBound() {
        const ratio = Math.max(1, stage.Screen.devicePixelRatio)
        return Qt.size(Math.ceil(stage.width * ratio), Math.ceil(stage.height * ratio))
    }

    function _bytes(count) {
        return count < 0 ? "—" : ByteSizes.text(count)
    }

    function _dimensions(size) {
        return size.width > 0 ? size.width + " × " + size.height + " px" : "—"
    }

    function _saving(original, output) {
        if (original <= 0 || output < 0)
            return ""
        const percent = (1 - output / original) * 100
        if (Math.abs(percent) < 0.05)
            return "Same size"
        return percent > 0 ? percent.toFixed(1) + "% smaller" : (-percent).toFixed(1) + "% larger"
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
        originalSide.fullWanted = false
        outputSide.fullWanted = false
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

    // One side of the split: the picture decoded to fit the view, and once the zoom asks for
    // more pixels than that, decoded whole (kept until the view closes). Inline components
    // do not see the file's ids: what it uses comes in through its properties.
    component Side: Item {
        id: side

        property CompareViewport viewport
        property CompareImages images
        property size fitBound
        property string path
        // The picture's width in pixels, as the file says.
        property int pixelWidth
        readonly property bool readable: pixelWidth > 0
        readonly property bool failed: !images.loading && path.length > 0
                                       && (!readable || fitLayer.status === Image.Error)
        readonly property bool loading: images.loading || fitLayer.status === Image.Loading
        readonly property bool ready: fitLayer.status === Image.Ready
        // A picture smaller than the area was decoded whole already.
        readonly property bool needFull: ready && fitLayer.implicitWidth < pixelWidth
                                         && viewport.imageRect.width * viewport.devicePixelRatio
                                            > fitLayer.implicitWidth * 1.01
        property bool fullWanted: false

        onNeedFullChanged: if (needFull) fullWanted = true

        clip: true

        Image {
            id: fitLayer
            objectName: side.objectName + "Image"
            x: side.viewport.imageRect.x - side.x
            y: side.viewport.imageRect.y
            width: side.viewport.imageRect.width
            height: side.viewport.imageRect.height
            source: side.readable && side.fitBound.width > 0 ? side.images.source(side.path, side.fitBound) : ""
            asynchronous: true
            cache: false
            smooth: true
            visible: !fullLayer.shown
        }

        Image {
            id: fullLayer
            objectName: side.objectName + "FullImage"
            readonly property bool shown: status === Image.Ready && side.needFull
            x: fitLayer.x
            y: fitLayer.y
            width: fitLayer.width
            height: fitLayer.height
            source: side.readable && side.fullWanted ? side.images.source(side.path, Qt.size(0, 0)) : ""
            asynchronous: true
            cache: false
            // Close up, each pixel a sharp square: what compression did is what one looks for.
            smooth: side.viewport.zoom < 2
            visible: shown
        }

        Label {
            objectName: side.objectName + "Words"
            visible: side.failed
            // Centred in what shows of this side.
            x: (side.width - width) / 2
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, side.width - 24))
            text: "Cannot show this image"
            elide: Text.ElideRight
            color: "#ECEFF1"
            font.pixelSize: 16
        }
    }

    contentItem: Item {
        id: root

        focus: true
        Accessible.role: Accessible.Dialog
        Accessible.name: "Compare " + images.originalPath.slice(images.originalPath.lastIndexOf("/") + 1)
                         + " with its compressed output"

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

        // The two files, one above each side, and the saving between them.
        Rectangle {
            id: header
            objectName: "compareHeader"

            anchors.left: parent.left
            anchors.right: parent.right
            height: 72
            color: Theme.background

            ToolButton {
                id: closeButton
                objectName: "closeButton"
                anchors.left: parent.left
                anchors.leftMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                text: "✕"
                font.pixelSize: 20
                Material.foreground: Theme.text
                focusPolicy: Qt.NoFocus
                onClicked: view.close()
                ToolTip.visible: hovered
                ToolTip.delay: 500
                ToolTip.text: AppShortcuts.withKey("Close", AppShortcuts.close)
                Accessible.role: Accessible.Button
                Accessible.name: "Close the comparison"
                Accessible.description: "Back to the task list; Escape does the same"
            }

            Column {
                id: originalInfo
                anchors.left: closeButton.right
                anchors.leftMargin: 8
                anchors.right: savingInfo.left
                anchors.rightMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Label {
                    width: parent.width
                    text: "ORIGINAL" + (images.originalFormat ? "  ·  " + images.originalFormat : "")
                    color: Theme.secondaryText
                    font.pixelSize: 12
                    font.letterSpacing: 1
                    elide: Text.ElideRight
                }
                Row {
                    spacing: 12
                    Label {
                        objectName: "originalSizeText"
                        text: view._bytes(images.originalBytes)
                        color: Theme.text
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Label {
                        objectName: "originalDimensionsText"
                        anchors.baseline: parent.children[0].baseline
                        text: view._dimensions(images.originalPixelSize)
                        color: Theme.detailText
                        font.pixelSize: 14
                    }
                }
            }

            Column {
                id: savingInfo
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width / 3)
                spacing: 2

                Label {
                    objectName: "fileNameText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(implicitWidth, savingInfo.width)
                    text: images.originalPath.slice(images.originalPath.lastIndexOf("/") + 1)
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    elide: Text.ElideMiddle
                }
                Label {
                    objectName: "savingText"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: view._saving(images.originalBytes, images.outputBytes)
                    color: images.outputBytes > images.originalBytes ? "#FFAB91" : view._accent
                    font.pixelSize: 22
                    font.weight: Font.Bold
                }
            }

            Column {
                id: outputInfo
                anchors.right: parent.right
                anchors.rightMargin: 20
                anchors.left: savingInfo.right
                anchors.leftMargin: 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignRight
                    text: (images.outputFormat ? images.outputFormat + "  ·  " : "") + "COMPRESSED"
                    color: Theme.secondaryText
                    font.pixelSize: 12
                    font.letterSpacing: 1
                    elide: Text.ElideLeft
                }
                Row {
                    anchors.right: parent.right
                    spacing: 12
                    layoutDirection: Qt.RightToLeft
                    Label {
                        objectName: "outputSizeText"
                        text: view._bytes(images.outputBytes)
                        color: Theme.text
                        font.pixelSize: 18
                        font.weight: Font.DemiBold
                    }
                    Label {
                        objectName: "outputDimensionsText"
                        anchors.baseline: parent.children[0].baseline
                        text: view._dimensions(images.outputPixelSize)
                        color: Theme.detailText
                        font.pixelSize: 14
                    }
                }
            }
        }

        // The picture area: pan by dragging, zoom with the wheel or a pinch around the pointer.
        Item {
            id: stage
            objectName: "compareStage"

            anchors.top: header.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            clip: true

            readonly property real splitX: Math.round(width * view.split)

            Accessible.role: Accessible.Graphic
            Accessible.name: "Original and compressed image"
            Accessible.description: "Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, "
                                    + "1, 2 and 3 move the split to the left, middle or right."

            onWidthChanged: boundTimer.restart()
            onHeightChanged: boundTimer.restart()

            // A resize decodes the fit pictures again once it has settled, not at every step.
            Timer {
                id: boundTimer
                interval: 250
                onTriggered: if (view.visible) view._fitBound = view._currentBound()
            }

            // Shows through transparent pixels, under the picture only.
            Item {
                readonly property rect area: {
                    const r = viewport.imageRect
                    const left = Math.max(0, r.x), top = Math.max(0, r.y)
                    return Qt.rect(left, top, Math.max(0, Math.min(stage.width, r.x + r.width) - left),
                                   Math.max(0, Math.min(stage.height, r.y + r.height) - top))
                }
                x: area.x
                y: area.y
                width: area.width
                height: area.height
                clip: true
                visible: originalSide.ready || outputSide.ready

                Image {
                    // Tiles anchored to the picture, so they move with it.
                    x: (viewport.imageRect.x - parent.x) % 16 - 16
                    y: (viewport.imageRect.y - parent.y) % 16 - 16
                    width: parent.width + 32
                    height: parent.height + 32
                    source: images.checkerSource()
                    fillMode: Image.Tile
                    smooth: false
                }
            }

            Side {
                id: originalSide
                objectName: "original"
                x: 0
                width: stage.splitX
                height: stage.height
                viewport: viewport
                images: images
                fitBound: view._fitBound
                path: images.originalPath
                pixelWidth: images.originalPixelSize.width
            }

            Side {
                id: outputSide
                objectName: "output"
                x: stage.splitX
                width: stage.width - stage.splitX
                height: stage.height
                viewport: viewport
                images: images
                fitBound: view._fitBound
                path: images.outputPath
                pixelWidth: images.outputPixelSize.width
            }

            // Which side is which, in the area's top corners.
            Repeater {
                model: [
                    { text: "Original", right: false, room: stage.splitX },
                    { text: "Compressed", right: true, room: stage.width - stage.splitX }
                ]
                delegate: Rectangle {
                    required property var modelData
                    x: modelData.right ? stage.width - width - 12 : 12
                    y: 12
                    width: chipLabel.implicitWidth + 20
                    height: 26
                    radius: 13
                    color: "#B3000000"
                    opacity: modelData.room > width + 24 ? 1 : 0
                    Behavior on opacity { NumberAnimation { duration: 120 } }
                    Accessible.ignored: true

                    Label {
                        id: chipLabel
                        anchors.centerIn: parent
                        text: parent.modelData.text
                        color: "white"
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                }
            }

            BusyIndicator {
                objectName: "compareBusy"
                anchors.centerIn: parent
                running: originalSide.loading || outputSide.loading
                visible: running
                Material.accent: "white"
            }

            HoverHandler {
                cursorShape: panHandler.active ? Qt.ClosedHandCursor
                           : viewport.imageRect.width > stage.width || viewport.imageRect.height > stage.height
                             ? Qt.OpenHandCursor : Qt.ArrowCursor
            }

            DragHandler {
                id: panHandler
                target: null
                // Two fingers belong to the pinch, which pans as well.
                maximumPointCount: 1
                property point _last: Qt.point(0, 0)
                onActiveChanged: _last = Qt.point(0, 0)
                onTranslationChanged: {
                    if (!active)
                        return
                    viewport.panBy(Qt.point(translation.x - _last.x, translation.y - _last.y))
                    _last = Qt.point(translation.x, translation.y)
                }
            }

            WheelHandler {
                id: wheelHandler
                target: null
                // One notch of a wheel: a fifth of a doubling, either way.
                onWheel: (event) => viewport.zoomAt(wheelHandler.point.position,
                                                    Math.pow(2, event.angleDelta.y / 120 / 5))
            }

            PinchHandler {
                id: pinchHandler
                target: null
                property real _lastScale: 1
                property point _lastCentroid
                onActiveChanged: {
                    _lastScale = 1
                    _lastCentroid = centroid.position
                }
                onActiveScaleChanged: {
                    if (!active || activeScale <= 0)
                        return
                    viewport.zoomAt(centroid.position, activeScale / _lastScale)
                    _lastScale = activeScale
                }
                onCentroidChanged: {
                    if (!active)
                        return
                    viewport.panBy(Qt.point(centroid.position.x - _lastCentroid.x, centroid.position.y - _lastCentroid.y))
                    _lastCentroid = centroid.position
                }
            }

            TapHandler {
                onDoubleTapped: viewport.fitted ? viewport.showActualSize(point.position) : viewport.fit()
            }

            // The split: a line over the whole height, with a knob to take hold of.
            Item {
                id: splitHandle
                objectName: "splitHandle"

                // Kept whole inside the area, so at either edge the knob stays in sight
                // beside the line.
                x: Math.max(0, Math.min(stage.width - width, stage.splitX - width / 2))
                width: 44
                height: stage.height

                Accessible.role: Accessible.Slider
                Accessible.name: "Split between original and compressed"
                Accessible.description: "Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge."

                Rectangle {
                    objectName: "splitLine"
                    x: stage.splitX - splitHandle.x - width / 2
                    width: 2
                    height: parent.height
                    color: "white"
                    opacity: 0.9
                }

                Rectangle {
                    id: knob
                    anchors.centerIn: parent
                    width: 40
                    height: 40
                    radius: 20
                    color: "white"
                    border.color: "#26000000"
                    border.width: 1
                    scale: splitDrag.active ? 1.1 : 1
                    Behavior on scale { NumberAnimation { duration: 100 } }

                    Label {
                        anchors.centerIn: parent
                        text: "‹ ›"
                        color: "#455A64"
                        font.pixelSize: 18
                        font.weight: Font.Bold
                    }
                }

                HoverHandler {
                    cursorShape: Qt.SplitHCursor
                }

                // The line follows the pointer itself: the handle moves under it while dragged,
                // so positions relative to the handle would drift.
                DragHandler {
                    id: splitDrag
                    target: null
                    yAxis.enabled: false
                    onCentroidChanged: {
                        if (active && stage.width > 0) {
                            const x = stage.mapFromItem(null, centroid.scenePosition).x
                            view.split = Math.max(0, Math.min(1, x / stage.width))
                        }
                    }
                }
            }

            // Zoom controls, floating over the bottom of the picture.
            Rectangle {
                id: zoomBar
                objectName: "zoomBar"

                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 20
                width: zoomRow.implicitWidth + 16
                height: 48
                radius: 24
                color: "#CC000000"
                // A dark surface in either theme: disabled buttons stay legible on it.
                Material.theme: Material.Dark

                Row {
                    id: zoomRow
                    anchors.centerIn: parent
                    spacing: 0

                    ToolButton {
                        objectName: "zoomOutButton"
                        text: "−"
                        font.pixelSize: 20
                        focusPolicy: Qt.NoFocus
                        Material.foreground: "white"
                        enabled: !viewport.fitted
                        onClicked: viewport.zoomAt(Qt.point(stage.width / 2, stage.height / 2), 0.8)
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: "Zoom out (−)"
                        Accessible.role: Accessible.Button
                        Accessible.name: "Zoom out"
                    }
                    Label {
                        objectName: "zoomLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        width: 56
                        horizontalAlignment: Text.AlignHCenter
                        text: Math.round(viewport.zoom * 100) + "%"
                        color: "white"
                        font.pixelSize: 14
                    }
                    ToolButton {
                        objectName: "zoomInButton"
                        text: "+"
                        font.pixelSize: 20
                        focusPolicy: Qt.NoFocus
                        Material.foreground: "white"
                        enabled: viewport.scale < viewport.maxScale
                        onClicked: viewport.zoomAt(Qt.point(stage.width / 2, stage.height / 2), 1.25)
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: "Zoom in (+)"
                        Accessible.role: Accessible.Button
                        Accessible.name: "Zoom in"
                    }
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: 1
                        height: 24
                        color: "#4DFFFFFF"
                    }
                    ToolButton {
                        objectName: "zoomToggle"
                        text: viewport.fitted ? "1:1" : "Fit"
                        font.pixelSize: 14
                        font.capitalization: Font.MixedCase
                        font.weight: Font.DemiBold
                        focusPolicy: Qt.NoFocus
                        Material.foreground: "white"
                        onClicked: viewport.fitted ? viewport.showActualSize() : viewport.fit()
                        ToolTip.visible: hovered
                        ToolTip.delay: 500
                        ToolTip.text: viewport.fitted ? "One image pixel per screen pixel (0)" : "The whole image (F)"
                        Accessible.role: Accessible.Button
                        Accessible.name: viewport.fitted ? "Show at 1:1" : "Fit to the window"
                        Accessible.description: "F fits the image, 0 shows it at 1:1"
                    }
                }
            }
        }
    }
}
