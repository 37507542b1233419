// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Window
import QtTest
import Quillby

TestCase {
    id: testCase
    name: "ImageTaskCell"
    when: windowShown
    width: 1400
    height: 300

    readonly property string fixtures: testDataDir + "/taskrow/"
    readonly property Component cellComponent: Qt.createComponent("qrc:/Quillby/ImageTaskCell.qml")

    // Stands in for one row of the task list model.
    Component {
        id: viewModelComponent
        QtObject {
            property string fileName: "wide.png"
            property string filePath: testCase.fixtures + "wide.png"
            property string statusText: "Processing"
            property color statusColor: "#FF9E9E9E"
            property string status: "uploading"
            property string failureReason: ""
            property bool canRetry: false
            property string outputPath: ""
        }
    }

    function makeCell(viewModelProps, width) {
        const viewModel = createTemporaryObject(viewModelComponent, testCase, viewModelProps)
        // TestCase itself is invisible; the row must be on screen for hover and visibility.
        const cell = createTemporaryObject(cellComponent, testCase.Window.contentItem,
                                           { viewModel: viewModel, width: width || 1400 })
        verify(cell, cellComponent.errorString())
        return cell
    }

    function part(cell, objectName) {
        const found = findChild(cell, objectName)
        verify(found, objectName)
        return found
    }

    function inCell(cell, item) {
        return item.mapToItem(cell, 0, 0, item.width, item.height)
    }

    function luminance(c) {
        const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
    }

    // The colour drawn over most of the item's rectangle, in the window as shown.
    function groundOf(image, item) {
        const box = item.mapToItem(null, 0, 0, item.width, item.height)
        const counts = new Map()
        let best = null
        for (let y = Math.ceil(box.y); y < box.y + box.height; ++y) {
            for (let x = Math.ceil(box.x); x < box.x + box.width; ++x) {
                const p = image.pixel(x, y)
                const key = [p.r, p.g, p.b].map(v => Math.round(v * 255)).join()
                const n = (counts.get(key) || 0) + 1
                counts.set(key, n)
                if (!best || n > best.n)
                    best = { n: n, colour: p }
            }
        }
        return best.colour
    }

    Component {
        id: pageComponent
        Rectangle { color: Theme.background }
    }

    function test_failureReadable_data() {
        return [ { tag: "light", appearance: "light" }, { tag: "dark", appearance: "dark" } ]
    }

    // A failed row's status reads at 4.5:1 against what it is drawn on, on the page's own
    // colour in either theme.
    function test_failureReadable(data) {
        Settings.appearance = data.appearance
        try {
            const page = createTemporaryObject(pageComponent, testCase.Window.contentItem,
                                               { width: testCase.Window.contentItem.width, height: 300 })
            const cell = makeCell({ status: "uploadFail", statusText: "Failed on this computer",
                                    statusColor: "#FFF44336", failureReason: "not a PNG, JPEG or WebP picture" })
            const status = part(cell, "statusLabel")
            waitForRendering(cell)
            const image = grabImage(testCase.Window.contentItem)
            const [a, b] = [luminance(status.color), luminance(groundOf(image, status))]
            const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
            verify(ratio >= 4.5, "the failure's words at " + ratio.toFixed(2) + ":1")
            // In line with the name above it.
            compare(inCell(cell, status).x + status.leftPadding, inCell(cell, part(cell, "fileNameLabel")).x)
        } finally {
            Settings.appearance = "system"
        }
    }

    function test_statusIcon_data() {
        return [
            { tag: "uploading", status: "uploading", icon: "runningIcon" },
            { tag: "downloading", status: "downloading", icon: "runningIcon" },
            { tag: "compressing here", status: "compressing", icon: "runningIcon" },
            { tag: "uploadFail", status: "uploadFail", icon: "errorIcon", source: "qrc:/images/error.png" },
            { tag: "downloadFail", status: "downloadFail", icon: "errorIcon", source: "qrc:/images/error.png" },
            { tag: "compressFail", status: "compressFail", icon: "errorIcon", source: "qrc:/images/error.png" },
            { tag: "success", status: "success", icon: "successIcon", source: "qrc:/images/success.png" },
            { tag: "skipped", status: "skipped", icon: "successIcon", source: "qrc:/images/success.png" },
            { tag: "cancelled", status: "cancelled", icon: "cancelledIcon", drawn: true },
        ]
    }

    function test_statusIcon(data) {
        const cell = makeCell({ status: data.status })
        const icon = part(cell, "statusIcon").item
        verify(icon)
        compare(icon.objectName, data.icon)
        compare(icon.width, 30)
        compare(icon.height, 30)
        // At the right end, inside the 15-unit margin, vertically centred.
        const box = inCell(cell, icon)
        compare(box.x + box.width, cell.width - 15)
        compare(box.y + box.height / 2, cell.height / 2)
        if (data.drawn) {
            verify(icon.visible)
        } else if (data.source) {
            compare(String(icon.source), data.source)
            tryCompare(icon, "status", Image.Ready)
        } else {
            compare(icon.interval, 50)
            compare(icon.pathPrefix, "images/loading/")
            compare(icon.color, Qt.rgba(0, 0, 0, 0))
            // The bundled spinner, running at once.
            tryVerify(() => icon._imageList.length >= 8 && icon._imageIndex > 1)
            verify(icon._imageList.every(frame => frame.path.indexOf("@") < 0))
        }
    }

    // A failed or stopped row says why and offers to run again; others do not.
    function test_reasonAndRetry_data() {
        return [
            { tag: "upload failed", status: "uploadFail", reason: "API key refused", retry: true },
            { tag: "upload refused", status: "uploadFail", reason: "Not a supported image", retry: false },
            { tag: "download failed", status: "downloadFail", reason: "Download cut off", retry: true },
            { tag: "failed here", status: "compressFail", reason: "not a picture", retry: false },
            { tag: "cancelled", status: "cancelled", reason: "Stopped", retry: true },
            { tag: "success", status: "success", reason: "", retry: false },
            { tag: "running", status: "uploading", reason: "", retry: false },
            { tag: "compressing here", status: "compressing", reason: "", retry: false },
        ]
    }

    function test_reasonAndRetry(data) {
        const cell = makeCell({ status: data.status, failureReason: data.reason, canRetry: data.retry })
        const reason = part(cell, "reasonLabel")
        compare(reason.visible, data.reason.length > 0)
        compare(reason.text, data.reason)
        const retry = part(cell, "retryButton")
        compare(retry.visible, data.retry)
        if (!data.retry)
            return
        // Left of the status icon, clear of the text.
        const button = inCell(cell, retry)
        const icon = inCell(cell, part(cell, "statusIcon"))
        verify(button.x + button.width <= icon.x)
        verify(inCell(cell, reason).x + reason.width <= button.x)
        const spy = createTemporaryObject(signalSpyComponent, testCase, { target: cell, signalName: "retryRequested" })
        mouseClick(retry)
        compare(spy.count, 1)
    }

    // A row with its output on disk offers to show it in its folder; the others do not.
    function test_showInFolder_data() {
        return [
            { tag: "compressed", status: "success", output: "/out/wide.png", shown: true },
            { tag: "already compressed", status: "skipped", output: "/out/wide.png", shown: true },
            { tag: "compressed, output unknown", status: "success", output: "", shown: false },
            { tag: "failed", status: "uploadFail", output: "", shown: false },
            { tag: "running", status: "downloading", output: "", shown: false },
        ]
    }

    function test_showInFolder(data) {
        const cell = makeCell({ status: data.status, outputPath: data.output }, 900)
        const button = part(cell, "showInFolderButton")
        compare(button.visible, data.shown)
        if (!data.shown)
            return
        // Beside the row's other button, left of the status icon, clear of the text.
        const box = inCell(cell, button)
        verify(box.x + box.width <= inCell(cell, part(cell, "statusIcon")).x)
        verify(inCell(cell, part(cell, "statusLabel")).x + part(cell, "statusLabel").width <= box.x)
        const spy = createTemporaryObject(signalSpyComponent, testCase, { target: cell, signalName: "showInFolderRequested" })
        mouseClick(button)
        compare(spy.count, 1)
    }

    Component {
        id: signalSpyComponent
        SignalSpy {}
    }

    function test_animationRunsOnFromUploadToDownload() {
        const cell = makeCell({ status: "uploading" })
        const loader = part(cell, "statusIcon")
        const anim = loader.item
        tryVerify(() => anim._imageList.length > 0)
        cell.viewModel.status = "downloading"
        cell.viewModel.statusText = "downloading 25.00%"
        verify(loader.item === anim, "the running animation was replaced")
        verify(!anim._disposed)
        cell.viewModel.status = "success"
        compare(loader.item.objectName, "successIcon")
    }

    function test_previewAndLayout_data() {
        return [
            { tag: "very wide png", file: "wide.png", width: 1000, ready: true },
            { tag: "tall jpeg", file: "tall.jpg", width: 75, ready: true },
            { tag: "webp", file: "photo.webp", width: 150, ready: true },
            { tag: "not an image", file: "not_an_image.png", width: 100, ready: false },
            { tag: "truncated png", file: "truncated.png", width: 100, ready: false },
            { tag: "20000x20000 header", file: "huge_header.png", width: 100, ready: false },
            { tag: "missing file", file: "gone.png", width: 100, ready: false },
        ]
    }

    function test_previewAndLayout(data) {
        const cell = makeCell({ fileName: data.file, filePath: fixtures + data.file, status: "success",
                                statusText: "-146.48K(75.0%)", statusColor: "#FF69F0AE" })
        const image = part(cell, "previewImage")
        tryVerify(() => image.status === (data.ready ? Image.Ready : Image.Error))
        const preview = part(cell, "preview")
        const placeholder = part(cell, "previewPlaceholder")
        compare(preview.height, 100)
        compare(Math.round(preview.width), data.width)
        compare(image.visible, data.ready)
        compare(placeholder.visible, !data.ready)

        // 15 margin, preview, 15 spacing, then the text column, all centred vertically.
        const previewBox = inCell(cell, preview)
        compare(previewBox.x, 15)
        compare(previewBox.y, 0)
        const name = part(cell, "fileNameLabel")
        const status = part(cell, "statusLabel")
        const nameBox = inCell(cell, name)
        const statusBox = inCell(cell, status)
        compare(nameBox.x, 15 + preview.width + 15)
        compare(statusBox.x, nameBox.x)
        compare(statusBox.y, nameBox.y + nameBox.height + 5)
        fuzzyCompare((nameBox.y + statusBox.y + statusBox.height) / 2, cell.height / 2, 0.5)

        verify(name.visible)
        compare(name.text, data.file)
        compare(name.color, Qt.rgba(1, 1, 1, 1))
        compare(name.font.pixelSize, 18)
        compare(name.font.weight, 600)
        compare(status.text, "-146.48K(75.0%)")
        compare(status.color, cell.viewModel.statusColor)
    }

    function test_tooWidePreviewLeavesRoomForText() {
        const cell = makeCell({ fileName: "wide.png", filePath: fixtures + "wide.png" }, 700)
        const image = part(cell, "previewImage")
        tryCompare(image, "status", Image.Ready)
        const preview = part(cell, "preview")
        compare(preview.naturalWidth, 1000)
        compare(preview.height, 100)
        compare(preview.width, 700 - 4 * 15 - 30 - 160)
        compare(image.paintedHeight, 100)
        const name = part(cell, "fileNameLabel")
        verify(!name.truncated)
        const nameBox = inCell(cell, name)
        verify(nameBox.x + nameBox.width <= inCell(cell, part(cell, "statusIcon")).x)
    }

    function test_longNameElidedInMiddleWithFullNameInToolTip() {
        const longName = "holiday_" + "panorama_".repeat(12) + "final_version.png"
        const cell = makeCell({ fileName: longName, filePath: fixtures + "tall.jpg" }, 500)
        const image = part(cell, "previewImage")
        tryCompare(image, "status", Image.Ready)
        const name = part(cell, "fileNameLabel")
        verify(name.truncated)
        // Shortened in the middle: both ends stay readable.
        verify(name.text === longName)
        const nameBox = inCell(cell, name)
        const iconBox = inCell(cell, part(cell, "statusIcon"))
        verify(nameBox.x + nameBox.width <= iconBox.x, "the name runs under the status icon")

        const tip = part(cell, "fileNameToolTip")
        compare(tip.visible, false)
        mouseMove(name, 5, 5)
        tryCompare(tip, "visible", true)
        compare(tip.text, longName)
    }

    function test_shortNameHasNoToolTip() {
        const cell = makeCell({ fileName: "a.png", filePath: fixtures + "tall.jpg" }, 500)
        const name = part(cell, "fileNameLabel")
        verify(!name.truncated)
        mouseMove(name, 2, 2)
        wait(50)
        compare(part(cell, "fileNameToolTip").visible, false)
    }
}
