// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// A looping picture made of the still frames that the asset manifest lists under pathPrefix.
// The frames come from the manifest at start, so their number and order follow the bundle.
// The manifest keys only base assets (name@2x.png lives in its value), so each frame counts
// once and Image picks the density variant by itself.
Item {
    id: root

    // Configuration, fixed at construction (width and height are Item's own).
    property color color: "transparent"
    property int interval: 50
    property string pathPrefix: "images/loading/"
    // Where the manifest comes from: empty means the bundled one; a manifestText string is
    // used instead of reading any file. Frame paths resolve against assetBase.
    property string manifestPath: ""
    property var manifestText: undefined
    property url assetBase: "qrc:/"

    // Running state.
    property bool _disposed: false
    property int _duration: interval
    property int _imageIndex: 1
    readonly property Item _container: box
    property var _imageList: []
    property bool _loading: true
    property int _shownIndex: -1

    // Each redraw, with the frame now shown.
    signal frameShown(int index, string path)

    implicitWidth: 30
    implicitHeight: 30

    Component.onCompleted: {
        _disposed = false
        _duration = interval
        _imageIndex = 1
        _initImageList()
    }
    Component.onDestruction: dispose()

    // Loads the frames and starts the ticking; the answer arrives in onFinished below.
    function _initImageList() {
        _imageList = []
        getImageList()
    }

    // The frame asset paths arrive later through query.finished.
    function getImageList() {
        query.start()
    }

    function _framesLoaded(paths) {
        _loading = false
        if (_disposed)
            return
        // Every frame is created and decoded now, then only its visibility changes, so a frame
        // change never shows an empty box. The pixmap cache shares the decoded pictures
        // between all animations on screen.
        const frames = []
        for (let i = 0; i < paths.length; ++i)
            frames.push(frameComponent.createObject(box, { path: paths[i], source: String(assetBase) + paths[i] }))
        _imageList = frames
        if (_imageList.length > 0)
            _updateImageV2()
    }

    // One tick: show frame _imageIndex (wrapping to 0), then schedule the next tick.
    function _updateImageV2() {
        if (_disposed || _imageList.length === 0)
            return
        let i = _imageIndex
        if (i >= _imageList.length) {
            i = 0
            _imageIndex = 0
        }
        if (_shownIndex >= 0 && _shownIndex < _imageList.length)
            _imageList[_shownIndex].visible = false
        _imageList[i].visible = true
        _shownIndex = i
        _imageIndex = i + 1
        frameShown(i, _imageList[i].path)
        tick.restart()
    }

    // Stops for good; a tick or a manifest answer that comes later finds _disposed set.
    function dispose() {
        _disposed = true
        tick.stop()
        if (_imageList.length > 0)
            _imageList = []
    }

    AssetManifestQuery {
        id: query
        prefix: root.pathPrefix
        manifestPath: root.manifestPath
        manifestText: root.manifestText
        onFinished: paths => root._framesLoaded(paths)
    }

    // Single shot and restarted after each tick: the next frame comes interval ms after the
    // previous one was drawn, however long drawing took.
    Timer {
        id: tick
        interval: root._duration
        repeat: false
        onTriggered: root._updateImageV2()
    }

    Rectangle {
        id: box
        width: root.width
        height: root.height
        color: root.color
    }

    Component {
        id: frameComponent
        Image {
            property string path
            anchors.fill: parent
            fillMode: Image.PreserveAspectFit
            cache: true
            smooth: true
            visible: false
        }
    }
}
