// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Quillby

// The compare view: an original and its output on either side of a split, at one zoom and
// offset, with their sizes and the saving; and its opening from a finished row of the list.
Item {
    id: root
    width: 900
    height: 600

    // Has the keyboard before the view opens; gets it back when it closes.
    Item {
        id: elsewhere
        activeFocusOnTab: true
    }

    TestCase {
        id: testCase
        name: "CompareView"
        when: windowShown

        readonly property Component viewComponent: Qt.createComponent("qrc:/Quillby/CompareView.qml")
        // 1600 x 1000 pictures of known sizes on disk.
        property string original
        property string output

        function initTestCase() {
            original = testDesktop.makeImage("harbour.png", 1600, 1000, 200 * 1024)
            output = testDesktop.makeImage("harbour.jpg", 1600, 1000, 50 * 1024)
            verify(original && output)
        }

        function part(view, name) {
            const found = findChild(view.contentItem, name)
            verify(found, name)
            return found
        }

        function openView(originalPath, outputPath, quality) {
            verify(viewComponent.status === Component.Ready, viewComponent.errorString())
            const view = createTemporaryObject(viewComponent, root)
            verify(view)
            elsewhere.forceActiveFocus()
            view.open(originalPath, outputPath, quality)
            tryVerify(() => view.opened)
            tryVerify(() => !view.images.loading)
            return view
        }

        // Where a side's picture is drawn, in the picture area's coordinates.
        function drawn(view, side) {
            const image = part(view, side + "Image")
            return image.mapToItem(part(view, "compareStage"), 0, 0, image.width, image.height)
        }

        // The image pixel position under a point of the picture area, as drawn.
        function imagePointAt(view, side, x, y) {
            const rect = drawn(view, side)
            return Qt.point((x - rect.x) / rect.width * 1600, (y - rect.y) / rect.height * 1000)
        }

        function verifyInStep(view) {
            const left = drawn(view, "original"), right = drawn(view, "output")
            compare(Qt.rect(right.x, right.y, right.width, right.height), Qt.rect(left.x, left.y, left.width, left.height))
        }

        function test_infoTexts_data() {
            return [
                { tag: "smaller", originalBytes: 200 * 1024, outputBytes: 50 * 1024, outputWidth: 1600,
                  texts: ["200.0 KB", "1600 × 1000 px", "50.0 KB", "1600 × 1000 px", "75.0% smaller"] },
                { tag: "larger, resized", originalBytes: 50 * 1024, outputBytes: 60 * 1024, outputWidth: 800,
                  texts: ["50.0 KB", "1600 × 1000 px", "60.0 KB", "800 × 500 px", "20.0% larger"] },
                { tag: "megabytes and bytes", originalBytes: 3 * 1024 * 1024, outputBytes: 0, outputWidth: 0,
                  texts: ["3.0 MB", "1600 × 1000 px", "0 B", "—", "100.0% smaller"] },
            ]
        }

        // Sizes on disk, pixel sizes and the saving, above the pictures.
        function test_infoTexts(data) {
            const originalPath = testDesktop.makeImage("a.png", 1600, 1000, data.originalBytes)
            const outputPath = data.outputWidth > 0
                ? testDesktop.makeImage("b.jpg", data.outputWidth, data.outputWidth * 5 / 8, data.outputBytes)
                : testDesktop.makeTree(["empty.png"]) + "/empty.png"
            verify(originalPath && outputPath)
            const view = openView(originalPath, outputPath)
            const names = ["originalSizeText", "originalDimensionsText", "outputSizeText", "outputDimensionsText",
                           "savingText"]
            compare(names.map(name => part(view, name).text), data.texts)
            compare(part(view, "fileNameText").text, "a.png")
            compare(part(view, "qualityText").visible, false)
            // Whatever their pixel sizes, both are drawn over the same rectangle.
            tryCompare(part(view, "originalImage"), "status", Image.Ready)
            verifyInStep(view)
        }

        function test_headerTextsApart_data() {
            const rows = []
            for (const locale of ["en_US", "de_DE"])
                for (const width of [600, 900, 1280])
                    rows.push({ tag: locale + " " + width, locale: locale, width: width })
            return rows
        }

        // In a narrow window too, in German too, no text of the top bar runs into another; the
        // sizes, the saving and the quality always show.
        function test_headerTextsApart(data) {
            if (data.locale !== "en_US")
                verify(testLanguage.use(data.locale))
            root.width = data.width
            try {
                const view = openView(original, output, "Balanced, Butteraugli 0.72")
                const header = part(view, "compareHeader")
                const texts = []
                const collect = item => {
                    for (let i = 0; i < item.children.length; ++i) {
                        const child = item.children[i]
                        if (!child.visible)
                            continue
                        // Texts (labels), not the close button's glyph.
                        if (child.elide !== undefined && child.text !== "")
                            texts.push(child)
                        collect(child)
                    }
                }
                collect(header)
                for (const name of ["originalSizeText", "outputSizeText", "savingText", "qualityText"])
                    verify(texts.indexOf(part(view, name)) >= 0, name + " is not shown")
                const boxes = texts.map(t => t.mapToItem(header, 0, 0, t.width, t.height))
                for (let i = 0; i < boxes.length; ++i) {
                    const a = boxes[i]
                    verify(a.x >= 0 && a.x + a.width <= header.width + 0.5, texts[i].text + " leaves the bar")
                    for (let j = i + 1; j < boxes.length; ++j) {
                        const b = boxes[j]
                        const overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
                        verify(!overlap, "\"" + texts[i].text + "\" runs into \"" + texts[j].text + "\"")
                    }
                }
            } finally {
                root.width = 900
                testLanguage.reset()
            }
        }

        // An output made here says, under the saving, the quality asked for and how close it came.
        function test_qualityText() {
            const originalPath = testDesktop.makeImage("a.png", 1600, 1000, 200 * 1024)
            const outputPath = testDesktop.makeImage("b.jpg", 1600, 1000, 50 * 1024)
            const view = openView(originalPath, outputPath, "Balanced, Butteraugli 0.72")
            compare(part(view, "qualityText").text, "Balanced, Butteraugli 0.72")
            verify(part(view, "qualityText").visible)
            view.open(originalPath, outputPath, "")
            compare(part(view, "qualityText").visible, false)
        }

        function test_splitKeys_data() {
            return [
                { tag: "1: left edge", key: Qt.Key_1, split: 0 },
                { tag: "2: middle", key: Qt.Key_2, split: 0.5 },
                { tag: "3: right edge", key: Qt.Key_3, split: 1 },
            ]
        }

        function test_splitKeys(data) {
            const view = openView(original, output)
            view.split = 0.25
            keyClick(data.key)
            compare(view.split, data.split)
            const stage = part(view, "compareStage")
            const line = part(view, "splitLine")
            const at = stage.width * data.split
            compare(line.mapToItem(stage, line.width / 2, 0).x, at)
            // The handle stays whole inside the area, even at its edges.
            const handle = part(view, "splitHandle")
            verify(handle.x >= 0 && handle.x + handle.width <= stage.width)
            // The original shows left of the split, the output right of it.
            compare(part(view, "original").width, at)
            compare(part(view, "output").x, at)
            compare(part(view, "output").width, stage.width - at)
        }

        function test_splitDrag_data() {
            return [
                { tag: "fit", zoom: () => {} },
                { tag: "1:1", zoom: () => keyClick(Qt.Key_0) },
                { tag: "zoomed in", zoom: (stage) => { for (let i = 0; i < 10; ++i) mouseWheel(stage, 300, 200, 0, 120) } },
            ]
        }

        // At every zoom the handle stays under the pointer, and the picture stays where it is:
        // the drag moves the split, it never pans. However far it goes, the handle stays within
        // the area.
        function test_splitDrag(data) {
            const view = openView(original, output)
            const stage = part(view, "compareStage")
            const line = part(view, "splitLine")
            tryCompare(part(view, "originalImage"), "status", Image.Ready)
            data.zoom(stage)
            const y = stage.height / 3
            const picture = drawn(view, "original")
            // From the knob's centre, as a hand takes hold of it.
            const knobY = stage.height / 2
            const from = stage.width / 2
            mousePress(stage, from, knobY)
            // Past the drag threshold, the line is where the pointer is at every step.
            mouseMove(stage, from - 5, knobY, -1, Qt.LeftButton)
            for (const x of [from - 30, from - 70, from - 120]) {
                mouseMove(stage, x, knobY + (x - from) / 10, -1, Qt.LeftButton)
                compare(line.mapToItem(stage, line.width / 2, 0).x, x)
            }
            mouseRelease(stage, from - 120, knobY - 12)
            compare(line.mapToItem(stage, line.width / 2, 0).x, from - 120)
            compare(part(view, "original").width, from - 120)
            compare(drawn(view, "original"), picture)
            verifyInStep(view)

            mousePress(stage, from - 120, knobY)
            for (const x of [from - 100, from + 200, from + 600, from + 1100])
                mouseMove(stage, x, knobY, -1, Qt.LeftButton)
            mouseRelease(stage, from + 1100, knobY)
            compare(view.split, 1)
            compare(drawn(view, "original"), picture)
        }

        function test_escapeCloses() {
            const view = openView(original, output)
            verify(!elsewhere.activeFocus)
            tryCompare(part(view, "originalImage"), "status", Image.Ready)
            keyClick(Qt.Key_Escape)
            tryCompare(view, "visible", false)
            verify(elsewhere.activeFocus)
            // The pictures are let go.
            compare(String(part(view, "originalImage").source), "")
            compare(String(part(view, "outputImage").source), "")
        }

        function test_fitAndActualSize_data() {
            return [
                { tag: "keys 0 and F", toActual: () => keyClick(Qt.Key_0), toFit: () => keyClick(Qt.Key_F) },
                { tag: "keys Ctrl+0 and F", toActual: () => keyClick(Qt.Key_0, Qt.ControlModifier),
                  toFit: () => keyClick(Qt.Key_F) },
                { tag: "the button", button: true },
            ]
        }

        // Fit: the whole picture, decoded no larger than the area. 1:1: one image pixel per
        // device pixel, decoded whole once and kept.
        function test_fitAndActualSize(data) {
            const view = openView(original, output)
            const stage = part(view, "compareStage")
            const toggle = part(view, "zoomToggle")
            const toActual = data.button ? () => mouseClick(toggle) : data.toActual
            const toFit = data.button ? () => mouseClick(toggle) : data.toFit
            for (const side of ["original", "output"]) {
                const fitLayer = part(view, side + "Image")
                tryCompare(fitLayer, "status", Image.Ready)
                verify(fitLayer.implicitWidth <= stage.width * Screen.devicePixelRatio)
                verify(fitLayer.implicitHeight <= stage.height * Screen.devicePixelRatio)
                compare(String(part(view, side + "FullImage").source), "")
            }
            const fitted = drawn(view, "original")
            verify(view.viewport.fitted)
            fuzzyCompare(fitted.height, stage.height, 1e-6) // 1600 x 1000 in 900 x 528: height-bound
            verify(fitted.x >= 0 && fitted.x + fitted.width <= stage.width)
            compare(toggle.text, "1:1")

            toActual()
            compare(drawn(view, "original").width, 1600 / Screen.devicePixelRatio)
            compare(toggle.text, "Fit")
            const fullSources = {}
            for (const side of ["original", "output"]) {
                const full = part(view, side + "FullImage")
                tryCompare(full, "status", Image.Ready)
                compare(full.implicitWidth, 1600)
                verify(full.visible)
                verify(!part(view, side + "Image").visible)
                fullSources[side] = String(full.source)
            }
            verifyInStep(view)

            toFit()
            compare(drawn(view, "original"), fitted)
            for (const side of ["original", "output"]) {
                verify(part(view, side + "Image").visible)
                verify(!part(view, side + "FullImage").visible)
                // Still held, so the next 1:1 decodes nothing again.
                compare(String(part(view, side + "FullImage").source), fullSources[side])
                compare(part(view, side + "FullImage").status, Image.Ready)
            }
        }

        function test_wheelZoomKeepsPointerPoint_data() {
            return [
                { tag: "in, over the original", x: 200, y: 150, notches: 1 },
                { tag: "in twice, over the output", x: 700, y: 400, notches: 2 },
                { tag: "in, near a corner", x: 40, y: 20, notches: 3 },
                { tag: "out after in", x: 600, y: 260, notches: -1, first: 4 },
            ]
        }

        function test_wheelZoomKeepsPointerPoint(data) {
            const view = openView(original, output)
            const stage = part(view, "compareStage")
            tryCompare(part(view, "originalImage"), "status", Image.Ready)
            for (let i = 0; i < (data.first || 0); ++i)
                mouseWheel(stage, data.x, data.y, 0, 120)
            const side = data.x < stage.width / 2 ? "original" : "output"
            const before = imagePointAt(view, side, data.x, data.y)
            const width = drawn(view, side).width
            for (let i = 0; i < Math.abs(data.notches); ++i)
                mouseWheel(stage, data.x, data.y, 0, data.notches > 0 ? 120 : -120)
            verify(data.notches > 0 ? drawn(view, side).width > width : drawn(view, side).width < width)
            const after = imagePointAt(view, side, data.x, data.y)
            fuzzyCompare(after.x, before.x, 0.01)
            fuzzyCompare(after.y, before.y, 0.01)
            verifyInStep(view)
        }

        // Two fingers moving apart zoom in around the point between them.
        function test_pinchZoomKeepsCentroidPoint() {
            const view = openView(original, output)
            const stage = part(view, "compareStage")
            tryCompare(part(view, "originalImage"), "status", Image.Ready)
            const centre = Qt.point(300, 200)
            const before = imagePointAt(view, "original", centre.x, centre.y)
            const width = drawn(view, "original").width
            const touches = touchEvent(stage)
            touches.press(0, stage, centre.x - 20, centre.y).press(1, stage, centre.x + 20, centre.y).commit()
            for (let spread = 30; spread <= 250; spread += 10)
                touches.move(0, stage, centre.x - spread, centre.y).move(1, stage, centre.x + spread, centre.y).commit()
            touches.release(0, stage, centre.x - 250, centre.y).release(1, stage, centre.x + 250, centre.y).commit()
            // How much depends on where the gesture took hold; that it grew does not.
            verify(drawn(view, "original").width > width * 1.5, drawn(view, "original").width)
            const after = imagePointAt(view, "original", centre.x, centre.y)
            fuzzyCompare(after.x, before.x, 0.01)
            fuzzyCompare(after.y, before.y, 0.01)
            verifyInStep(view)
        }

        // Dragging the picture moves both sides by the same amount.
        function test_panMovesBothSides() {
            const view = openView(original, output)
            const stage = part(view, "compareStage")
            keyClick(Qt.Key_0)
            const before = drawn(view, "original")
            mouseDrag(stage, 650, 300, -120, -60)
            const after = drawn(view, "original")
            verify(after.x < before.x - 100, after.x - before.x)
            verify(after.y < before.y - 40, after.y - before.y)
            verifyInStep(view)
            // A picture that fits stays where it is.
            keyClick(Qt.Key_F)
            const fitted = drawn(view, "original")
            mouseDrag(stage, 650, 300, -120, -60)
            compare(drawn(view, "original"), fitted)
        }

        function test_undecodable_data() {
            return [
                { tag: "output not an image", broken: "output", shown: "original" },
                { tag: "original missing", broken: "original", shown: "output" },
            ]
        }

        // Plain words in that half instead of a broken picture; the other half as usual.
        function test_undecodable(data) {
            const notImage = testDesktop.makeTree(["notes.png"]) + "/notes.png"
            const paths = data.broken === "output" ? [original, notImage] : ["/nowhere/gone.png", output]
            const view = openView(paths[0], paths[1])
            const words = part(view, data.broken + "Words")
            tryVerify(() => words.visible)
            compare(words.text, "Cannot show this image")
            verify(!part(view, data.broken + "Image").visible || part(view, data.broken + "Image").status !== Image.Ready)
            tryCompare(part(view, data.shown + "Image"), "status", Image.Ready)
            verify(part(view, data.shown + "Image").visible)
            verify(!part(view, data.shown + "Words").visible)
        }

        // Every control says what it is to assistive technology.
        function test_accessibleControls() {
            const view = openView(original, output)
            for (const name of ["closeButton", "zoomInButton", "zoomOutButton", "zoomToggle", "splitHandle",
                                "compareStage"]) {
                const item = part(view, name)
                verify(item.Accessible.name.length > 0, name)
                verify(item.Accessible.role !== Accessible.NoRole, name)
            }
        }

        // From the task list: a click or Enter on a finished row opens the view of its files; a
        // failed row opens nothing; closing gives the keyboard back to the row.
        function test_openFromRow() {
            Settings.apiKey = "compare key"
            Settings.savePath = testTempDir + "/compare-out"
            const page = createTemporaryObject(Qt.createComponent("qrc:/Quillby/MyHomePage.qml"), root,
                                               { width: 900, height: 600 })
            verify(page)
            page.controller.addInputs(["file://" + original, "file:///nowhere/gone.png"])
            tryCompare(page.controller, "taskCount", 2, 10000)
            tryCompare(page.controller, "failedTasks", 1, 20000)
            const list = findChild(page, "taskList")
            const view = page.compareView()
            tryVerify(() => list.itemAtIndex(0) && list.itemAtIndex(0).canCompare, 20000)
            const finished = list.itemAtIndex(0)
            const failed = list.itemAtIndex(1)
            verify(!failed.canCompare)

            mouseClick(failed, failed.width / 2, failed.height / 2)
            wait(0)
            verify(!view.visible)

            mouseClick(finished, finished.width / 2, finished.height / 2)
            tryVerify(() => view.opened)
            compare(view.images.originalPath, original)
            compare(view.images.outputPath, finished.viewModel.outputPath)
            verify(view.images.outputPath.length > 0)
            keyClick(Qt.Key_Escape)
            tryCompare(view, "visible", false)
            verify(finished.activeFocus)

            keyClick(Qt.Key_Return)
            tryVerify(() => view.opened)
            keyClick(Qt.Key_Escape)
            tryCompare(view, "visible", false)
            verify(finished.activeFocus)
            keyClick(Qt.Key_Down)
            verify(failed.activeFocus)
            keyClick(Qt.Key_Enter)
            wait(0)
            verify(!view.visible)
        }
    }
}
