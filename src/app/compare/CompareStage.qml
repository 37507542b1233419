// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillby

// The compare view's picture area: the original left of the split and the output right of
// it at one zoom and offset; pan by dragging, zoom with the wheel or a pinch around the
// pointer, a double tap toggles fit and 1:1.
Item {
    id: stage
    objectName: "compareStage"

    required property CompareImages images
    required property CompareViewport viewport
    // The largest picture the fit layers ask for.
    required property size fitBound
    // Where the split is, from 0 (left edge) to 1 (right edge).
    required property real split
    readonly property bool loading: originalSide.loading || outputSide.loading

    // The split was dragged to a new place.
    signal splitMoved(real split)
    // A resize has settled: time to decode the fit pictures again.
    signal resizeSettled()

    // Drops the whole pictures decoded for a close look.
    function forgetFull() {
        originalSide.fullWanted = false
        outputSide.fullWanted = false
    }

    clip: true

    readonly property real splitX: Math.round(width * split)

    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("Original and compressed image")
    Accessible.description: qsTr("Drag to pan, scroll or pinch to zoom. F fits, 0 shows 1:1, "
                                 + "1, 2 and 3 move the split to the left, middle or right.")

    onWidthChanged: boundTimer.restart()
    onHeightChanged: boundTimer.restart()

    // A resize decodes the fit pictures again once it has settled, not at every step.
    Timer {
        id: boundTimer
        interval: 250
        onTriggered: stage.resizeSettled()
    }

    // Shows through transparent pixels, under the picture only.
    Item {
        readonly property rect area: {
            const r = stage.viewport.imageRect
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
            x: (stage.viewport.imageRect.x - parent.x) % 16 - 16
            y: (stage.viewport.imageRect.y - parent.y) % 16 - 16
            width: parent.width + 32
            height: parent.height + 32
            source: stage.images.checkerSource()
            fillMode: Image.Tile
            smooth: false
        }
    }

    CompareSide {
        id: originalSide
        objectName: "original"
        x: 0
        width: stage.splitX
        height: stage.height
        viewport: stage.viewport
        images: stage.images
        fitBound: stage.fitBound
        path: stage.images.originalPath
        pixelWidth: stage.images.originalPixelSize.width
    }

    CompareSide {
        id: outputSide
        objectName: "output"
        x: stage.splitX
        width: stage.width - stage.splitX
        height: stage.height
        viewport: stage.viewport
        images: stage.images
        fitBound: stage.fitBound
        path: stage.images.outputPath
        pixelWidth: stage.images.outputPixelSize.width
    }

    // Which side is which, in the area's top corners.
    Repeater {
        model: [
            { text: qsTr("Original"), right: false, room: stage.splitX },
            { text: qsTr("Compressed"), right: true, room: stage.width - stage.splitX }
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
                   : stage.viewport.imageRect.width > stage.width || stage.viewport.imageRect.height > stage.height
                     ? Qt.OpenHandCursor : Qt.ArrowCursor
    }

    DragHandler {
        id: panHandler
        target: null
        // A drag that starts on the split's handle moves the split alone.
        enabled: !splitHandle.held
        // Two fingers belong to the pinch, which pans as well.
        maximumPointCount: 1
        property point _last: Qt.point(0, 0)
        onActiveChanged: _last = Qt.point(0, 0)
        onTranslationChanged: {
            if (!active)
                return
            stage.viewport.panBy(Qt.point(translation.x - _last.x, translation.y - _last.y))
            _last = Qt.point(translation.x, translation.y)
        }
    }

    WheelHandler {
        id: wheelHandler
        target: null
        // One notch of a wheel: a fifth of a doubling, either way.
        onWheel: (event) => stage.viewport.zoomAt(wheelHandler.point.position,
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
            stage.viewport.zoomAt(centroid.position, activeScale / _lastScale)
            _lastScale = activeScale
        }
        onCentroidChanged: {
            if (!active)
                return
            stage.viewport.panBy(Qt.point(centroid.position.x - _lastCentroid.x, centroid.position.y - _lastCentroid.y))
            _lastCentroid = centroid.position
        }
    }

    TapHandler {
        onDoubleTapped: stage.viewport.fitted ? stage.viewport.showActualSize(point.position) : stage.viewport.fit()
    }

    SplitHandle {
        id: splitHandle
        stage: stage
        splitX: stage.splitX
        onMoved: (split) => stage.splitMoved(split)
    }

    // Floating over the bottom of the picture.
    ZoomBar {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 20
        viewport: stage.viewport
        centre: Qt.point(stage.width / 2, stage.height / 2)
    }
}
