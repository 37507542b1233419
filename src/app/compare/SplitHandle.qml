// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls

// The compare view's split: a line over the whole height, with a knob to take hold of.
Item {
    id: splitHandle
    objectName: "splitHandle"

    // The picture area it moves over, and where the split is on it.
    required property Item stage
    required property real splitX
    // Dragged to split (0: left edge, 1: right edge).
    signal moved(real split)

    // Kept whole inside the area, so at either edge the knob stays in sight
    // beside the line.
    x: Math.max(0, Math.min(splitHandle.stage.width - width, splitHandle.splitX - width / 2))
    width: 44
    height: splitHandle.stage.height

    Accessible.role: Accessible.Slider
    Accessible.name: qsTr("Split between original and compressed")
    Accessible.description: qsTr("Drag left or right; keys 1, 2 and 3 put it at the left edge, the middle or the right edge.")

    Rectangle {
        objectName: "splitLine"
        x: splitHandle.splitX - splitHandle.x - width / 2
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

    // Held from the press on, whatever the pointer does next: a drag that starts here moves
    // the split and nothing else (the picture area's pan waits for this to let go).
    readonly property bool held: holder.active

    PointHandler {
        id: holder
    }

    // The line follows the pointer itself: the handle moves under it while dragged,
    // so positions relative to the handle would drift.
    DragHandler {
        id: splitDrag
        target: null
        yAxis.enabled: false
        function follow() {
            if (active && splitHandle.stage.width > 0) {
                const x = splitHandle.stage.mapFromItem(null, centroid.scenePosition).x
                splitHandle.moved(Math.max(0, Math.min(1, x / splitHandle.stage.width)))
            }
        }
        onCentroidChanged: follow()
        // The move that crosses the drag threshold tells its centroid before the handler is
        // active: without this the line would lag that whole move behind the pointer.
        onActiveChanged: follow()
    }
}
