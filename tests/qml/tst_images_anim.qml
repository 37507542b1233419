// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest

TestCase {
    id: testCase
    name: "ImagesAnim"
    when: windowShown
    width: 200
    height: 200

    readonly property string fixtures: testDataDir + "/taskrow/"
    // Two frames, a hidden file and an asset outside the prefix, in this order.
    readonly property string mixedManifest: '{"images/loading/a.png": [], "images/loading/.DS_Store": [],'
                                            + ' "images/error.png": [], "images/loading/b.png": []}'

    readonly property Component animComponent: Qt.createComponent("qrc:/Quillby/ImagesAnim.qml")

    // The animation plus what it drew, in order, and how many frames were visible each time.
    function start(props) {
        // TestCase itself is invisible; frames must be on screen to tell which one shows.
        const anim = createTemporaryObject(animComponent, testCase.Window.contentItem,
                                           Object.assign({ width: 30, height: 30, interval: 20,
                                                           assetBase: "file://" + fixtures }, props))
        verify(anim)
        const record = { anim: anim, shown: [], visibleCounts: [] }
        anim.frameShown.connect((index, path) => {
            record.shown.push(path)
            record.visibleCounts.push(anim._imageList.filter(frame => frame.visible).length)
        })
        return record
    }

    function test_framesFollowManifestOrderStartingAtSecond_data() {
        return [
            { tag: "manifest text", props: { manifestText: mixedManifest } },
            { tag: "manifest file", props: { manifestPath: fixtures + "manifest.json" } },
        ]
    }

    function test_framesFollowManifestOrderStartingAtSecond(data) {
        const r = start(data.props)
        tryVerify(() => r.shown.length >= 5)
        const a = "images/loading/a.png", b = "images/loading/b.png"
        compare(r.shown.slice(0, 5), [b, a, b, a, b])
        compare(r.anim._imageList.map(frame => frame.path), [a, b])
        // Exactly one frame on screen at every redraw, and every frame really decoded.
        verify(r.visibleCounts.every(count => count === 1), JSON.stringify(r.visibleCounts))
        verify(r.anim._imageList.every(frame => frame.status === Image.Ready))
        compare(r.anim._container.width, 30)
        compare(r.anim._container.height, 30)
    }

    function test_singleFrameRepeats() {
        const r = start({ manifestText: '{"images/loading/b.png": []}' })
        tryVerify(() => r.shown.length >= 3)
        compare(r.shown.slice(0, 3), ["images/loading/b.png", "images/loading/b.png", "images/loading/b.png"])
    }

    function test_noFramesLeavesEmptyBoxThatNeverTicks_data() {
        return [
            { tag: "empty object", props: { manifestText: "{}" } },
            { tag: "no key under prefix", props: { manifestText: '{"images/error.png": [], "images/loadingX/a.png": []}' } },
            { tag: "only a .DS_Store", props: { manifestText: '{"images/loading/.DS_Store": []}' } },
            { tag: "not JSON", props: { manifestText: "images/loading/a.png" } },
            { tag: "JSON array", props: { manifestText: '["images/loading/a.png"]' } },
            { tag: "missing manifest file", props: { manifestPath: fixtures + "no_such_manifest.json" } },
        ]
    }

    function test_noFramesLeavesEmptyBoxThatNeverTicks(data) {
        const r = start(data.props)
        tryCompare(r.anim, "_loading", false)
        wait(r.anim.interval * 5)
        compare(r.shown, [])
        compare(r.anim._imageList.length, 0)
        compare(r.anim._container.children.length, 0)
        compare(r.anim._container.width, 30)
        compare(r.anim._container.height, 30)
    }

    function test_disposeWhileRunningStopsForGood() {
        const r = start({ manifestText: mixedManifest })
        tryVerify(() => r.shown.length >= 2)
        r.anim.dispose()
        const drawn = r.shown.length
        wait(r.anim.interval * 5)
        compare(r.shown.length, drawn)
        compare(r.anim._imageList.length, 0)
    }

    function test_disposeDuringLoadingNeverDraws() {
        const r = start({ manifestText: mixedManifest })
        r.anim.dispose()
        tryCompare(r.anim, "_loading", false)
        wait(r.anim.interval * 5)
        compare(r.shown, [])
        compare(r.anim._imageList.length, 0)
    }

    function test_destroyedDuringLoadingNeverHearsBack() {
        // A path no other test read, so the manifest read is still running at destruction.
        const path = fixtures + "./manifest.json"
        const gone = start({ manifestPath: path })
        const control = start({ manifestPath: path })
        gone.anim.destroy()
        tryVerify(() => control.shown.length >= 2)
        compare(gone.shown, [])
    }
}
