// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// One side of the compare view's split: the picture decoded to fit the view, and once the
// zoom asks for more pixels than that, decoded whole (kept until the view closes).
Item {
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
        text: qsTr("Cannot show this image")
        elide: Text.ElideRight
        color: "#ECEFF1"
        font.pixelSize: 16
    }
}
