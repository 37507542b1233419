// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The home screen: its start state, the add-files flow's checks and filter, and the open-folder flow.
// On the window's ground, as the window shows it.
Rectangle {
    id: root
    width: 900
    height: 600
    color: Theme.background

    property Item page: null

    SignalSpy {
        id: toasts
        target: Toaster
        signalName: "toastRequested"
    }

    SignalSpy {
        id: opened
        target: HostActions
        signalName: "opened"
    }

    TestCase {
        id: test
        name: "HomePage"
        when: windowShown

        function child(name) {
            return findChild(page, name)
        }

        // Whether a grabbed pixel has a colour, each channel within `tolerance`.
        function nearColour(pixel, colour, tolerance) {
            return Math.abs(pixel.r - colour.r) < tolerance && Math.abs(pixel.g - colour.g) < tolerance
                    && Math.abs(pixel.b - colour.b) < tolerance
        }

        function toastTexts() {
            const texts = []
            for (let i = 0; i < toasts.count; ++i)
                texts.push(toasts.signalArguments[i][0])
            return texts
        }

        function init() {
            HostActions.launchEnabled = false
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            verify(page)
            toasts.clear()
            opened.clear()
        }

        function cleanup() {
            const sheet = page.settingSheet()
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            page.destroy()
            wait(0)
        }

        function test_startState() {
            compare(child("summary").text, "0 task(s) saved 0.00KB")
            verify(child("emptyState").visible)
            compare(child("emptyState").text, "Add your file here")
            // The rows, the sheet and the compare view are made when first needed, not for the first frame.
            compare(child("taskList"), null)
            compare(child("taskListLoader").status, Loader.Null)
            compare(child("settingSheetLoader").status, Loader.Null)
            compare(child("compareViewLoader").status, Loader.Null)
            compare(child("addFilesButton").ToolTip.text, "Add Files (Ctrl+O)")
            compare(child("settingsButton").ToolTip.text, "Setting path and apiKey (Ctrl+,)")
            compare(child("openFolderButton").ToolTip.text, "Open compress image folder")
        }

        function test_pickedFilesKeepImageEndings() {
            page.controller.addPickedFiles(["file:///nowhere/a.PNG", "file:///nowhere/b.txt",
                                            "file:///nowhere/c.jpeg", "file:///nowhere/notes.xpng",
                                            "file:///nowhere/d.gif"])
            // The ending is what follows the last dot, as in the dialog's filter and the folder walk.
            compare(toastTexts(), ["invalid image file", "invalid image file", "invalid image file"])
            compare(page.controller.taskCount, 2)
            compare(child("summary").text, "2 task(s) saved 0.00KB")
            const list = child("taskList")
            tryVerify(() => list.visible)
            verify(!child("emptyState").visible)
            const names = []
            for (let row = 0; row < list.count; ++row)
                names.push(page.controller.taskList.data(page.controller.taskList.index(row, 0), Qt.DisplayRole))
            compare(names, ["a.PNG", "c.jpeg"])
        }

        function test_cancelledDialogs() {
            Settings.apiKey = "some key"
            Settings.savePath = "/tmp"
            // Two flows at once each get their own dialog.
            page.flow.pickFiles()
            page.flow.pickFiles()
            tryVerify(() => Overlay.overlay.children.length >= 2, 5000)
            wait(300)
            keyClick(Qt.Key_Escape)
            wait(300)
            keyClick(Qt.Key_Escape)
            tryCompare(toasts, "count", 2, 5000)
            compare(toastTexts(), ["Cancel Pick files", "Cancel Pick files"])
            compare(page.controller.taskCount, 0)
        }

        // The window's controller starts from the stored count and takes the sheet's change at once.
        function test_parallelTransfersFromSettings() {
            Settings.parallelTransfers = 6
            const other = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            tryCompare(other.controller, "parallelTransfers", 6, 5000)

            mouseClick(findChild(other, "settingsButton"))
            const sheet = other.settingSheet()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            const spin = sheet.view.parallelTransfersBox
            compare(spin.value, 6)
            sheet.reveal(spin)
            mouseClick(spin.down.indicator)
            compare(other.controller.parallelTransfers, 5)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            other.destroy()
            Settings.parallelTransfers = SettingChoices.defaultValue("parallelTransfers")
        }

        // Stop while running, Retry failed once something failed, Clear finished once
        // something ended; each does what it says.
        function test_batchControls() {
            Settings.apiKey = "controls key"
            Settings.savePath = testTempDir + "/controls-out"
            const tree = testDesktop.makeTree(["a.png"])
            // None can do anything before the first task: they are made with it.
            for (const name of ["stopButton", "retryFailedButton", "clearFinishedButton"])
                compare(child(name), null, name)

            page.controller.addInputs(["file://" + tree + "/a.png", "file://" + tree + "/gone.png"])
            tryCompare(page.controller, "taskCount", 2, 10000)
            const stop = child("stopButton")
            const retry = child("retryFailedButton")
            const clear = child("clearFinishedButton")
            tryCompare(page.controller, "runningTasks", 0, 20000)
            compare(page.controller.failedTasks, 1)
            verify(!stop.visible)
            verify(retry.visible)
            verify(clear.visible)

            mouseClick(retry)
            tryCompare(page.controller, "runningTasks", 0, 20000)
            compare(page.controller.failedTasks, 1) // still missing

            mouseClick(clear)
            compare(page.controller.taskCount, 0)
            verify(!retry.visible && !clear.visible)
            verify(!child("compressionCount").visible || page.controller.compressionCount >= 0)
        }

        // New rows come into sight, the first of them at the top, while the user has not
        // scrolled away; once scrolled away the list stays where it was put, and takes up
        // following when brought back to the end.
        function test_listFollowsNewRows() {
            Settings.apiKey = "follow key"
            Settings.savePath = testTempDir + "/follow-out"
            let n = 0
            const add = count => {
                const urls = []
                for (let i = 0; i < count; ++i)
                    urls.push("file:///nowhere/follow-" + (++n) + ".png")
                page.controller.addPickedFiles(urls)
            }
            const inSight = (list, row) => {
                const item = list.itemAtIndex(row)
                if (!item)
                    return false
                const at = item.mapToItem(list, 0, 0)
                return at.y >= -0.5 && at.y + item.height <= list.height + 0.5
            }
            add(3)
            const list = child("taskList")
            tryVerify(() => list && list.count === 3, 5000)
            // A few more: they scroll in at the end.
            add(3)
            tryCompare(list, "count", 6)
            tryVerify(() => inSight(list, 5) && list.atYEnd, 5000)
            // A batch longer than the view: its first row at the top.
            add(9)
            tryCompare(list, "count", 15)
            tryVerify(() => inSight(list, 6) && Math.abs(list.itemAtIndex(6).mapToItem(list, 0, 0).y) < 0.5, 5000)
            verify(!inSight(list, 14))
            verify(list.following)

            // Dragged up by hand: new rows are added below, out of sight.
            mouseDrag(list, list.width / 2, 100, 0, 300)
            tryVerify(() => !list.atYEnd && !list.moving, 5000)
            const scrolledTo = list.contentY
            add(4)
            tryCompare(list, "count", 19)
            wait(50)
            compare(list.contentY, scrolledTo)
            verify(!inSight(list, 15))

            // Back to the end: following again.
            list.positionViewAtEnd()
            tryVerify(() => list.following, 5000)
            add(2)
            tryCompare(list, "count", 21)
            tryVerify(() => inSight(list, 20), 5000)
            tryCompare(page.controller, "runningTasks", 0, 20000)
        }

        // Retry only where running the file again can end otherwise. Each failure is a real
        // one: the local service refuses an empty file and a text file as the real service
        // does, this computer finds them no picture, and a file that is gone may come back.
        function test_retryWhereItHelps_data() {
            return [
                { tag: "TinyPNG", engine: "tinypng", refused: "uploadFail", missing: "uploadFail" },
                { tag: "this computer", engine: "local", refused: "compressFail", missing: "compressFail" },
            ]
        }

        function test_retryWhereItHelps(data) {
            const engineBefore = Settings.engine
            const modeBefore = Settings.outputMode
            Settings.apiKey = "retry key"
            Settings.savePath = testTempDir + "/retry-out-" + data.engine
            Settings.engine = data.engine
            // A placement no other test here uses: the empty file's bytes compressed by an
            // earlier test (whose service took anything) would be copied from that output.
            Settings.outputMode = "keepSubfolders"
            testService.setRefusesNonImages(true)
            try {
                const files = [
                    { path: testDesktop.makeTree(["empty.png"]) + "/empty.png", status: data.refused, retry: false },
                    { path: testDesktop.makeFile("notes.png", "not a picture, just words\n"), status: data.refused,
                      retry: false },
                    { path: testTempDir + "/gone-" + data.engine + ".png", status: data.missing, retry: true },
                ]
                page.controller.addPickedFiles(files.map(file => "file://" + file.path))
                tryCompare(page.controller, "taskCount", files.length, 10000)
                tryCompare(page.controller, "runningTasks", 0, 20000)
                const list = child("taskList")
                for (let row = 0; row < files.length; ++row) {
                    tryVerify(() => list.itemAtIndex(row), 5000)
                    const cell = list.itemAtIndex(row)
                    compare(cell.viewModel.status, files[row].status, files[row].path)
                    compare(findChild(cell, "retryButton").visible, files[row].retry, files[row].path)
                }
                // "Retry failed" runs the one file a retry can help, and only that.
                compare(page.controller.failedTasks, 1)
                verify(child("retryFailedButton").visible)
                mouseClick(child("retryFailedButton"))
                tryCompare(page.controller, "runningTasks", 0, 20000)
                compare(page.controller.failedTasks, 1)
                compare(list.itemAtIndex(0).viewModel.status, data.refused)
                // Once the missing file is gone from the list, nothing is left to retry.
                page.controller.clearFinished()
                page.controller.addPickedFiles(files.slice(0, 2).map(file => "file://" + file.path))
                tryCompare(page.controller, "runningTasks", 0, 20000)
                compare(page.controller.failedTasks, 0)
                verify(!child("retryFailedButton").visible)
            } finally {
                testService.setRefusesNonImages(false)
                Settings.engine = engineBefore
                Settings.outputMode = modeBefore
            }
        }

        // A refused key opens the sheet with its toast; a used-up month says so. The page goes
        // by the kind alone: no words travel with it.
        function test_accountErrors_data() {
            return [
                { tag: "key refused", kind: ServiceFailure.KeyRefused, toast: "Your API key was refused", sheet: true },
                { tag: "month used up", kind: ServiceFailure.MonthlyLimit, toast: "Monthly limit reached", sheet: false },
            ]
        }

        function test_accountErrors(data) {
            page.controller.uploadsStopped(data.kind)
            compare(toastTexts(), [data.toast])
            if (data.sheet)
                tryVerify(() => page.settingSheet().visible, 5000)
            else
                verify(!page.settingSheet().visible)
        }

        function test_openFolder_data() {
            return [{ tag: "missing folder is created", folder: "/output", opens: true },
                    { tag: "missing parent", folder: "/missing/output", opens: false }]
        }

        function test_openFolder(data) {
            const folder = testTempDir + data.folder + "-" + Date.now()
            Settings.savePath = folder
            mouseClick(child("openFolderButton"))
            if (data.opens) {
                tryCompare(opened, "count", 1, 5000)
                compare(opened.signalArguments[0][0], folder)
            } else {
                wait(500)
                compare(opened.count, 0)
            }
            compare(toasts.count, 0)
        }

        // Each round button shows its own glyph, drawn in the theme's ink on the button's
        // colour, in either theme: not blank, not the other theme's ink, not another's glyph.
        function test_roundButtonGlyphs_data() {
            const buttons = [["openFolderButton", GlyphIcon.FolderOpen], ["settingsButton", GlyphIcon.Settings],
                             ["addFolderButton", GlyphIcon.FolderAdd], ["addFilesButton", GlyphIcon.Add]]
            const rows = []
            for (const appearance of ["light", "dark"])
                for (const [name, glyph] of buttons)
                    rows.push({ tag: name + ", " + appearance, button: name, glyph: glyph, appearance: appearance })
            return rows
        }

        function test_roundButtonGlyphs(data) {
            const before = Settings.appearance
            Settings.appearance = data.appearance
            try {
                compare(Theme.dark, data.appearance === "dark")
                const button = child(data.button)
                const glyph = findChild(button, "glyph")
                verify(glyph, "no glyph in " + data.button)
                compare(glyph.glyph, data.glyph)
                waitForRendering(button)
                const near = (pixel, colour) => nearColour(pixel, colour, 0.04)
                // The 24x24 square in the button's middle, where the glyph is drawn.
                const corner = button.mapToItem(root, 16, 16)
                const image = grabImage(root)
                // The button's own colour, from inside its circle above the glyph.
                const above = button.mapToItem(root, 28, 8)
                const buttonColour = image.pixel(above.x, above.y)
                verify(!near(buttonColour, Theme.buttonIcon), "the button has the ink's colour")
                let ink = 0
                let ground = 0
                for (let y = corner.y; y < corner.y + 24; ++y) {
                    for (let x = corner.x; x < corner.x + 24; ++x) {
                        const pixel = image.pixel(x, y)
                        if (near(pixel, Theme.buttonIcon))
                            ++ink
                        else if (near(pixel, buttonColour))
                            ++ground
                    }
                }
                // Strokes two units wide: dozens of inked pixels, and more of the button between them.
                verify(ink >= 20, ink + " pixels in the ink " + Theme.buttonIcon)
                verify(ground > ink / 2, ground + " pixels of the button's colour")
                // Another glyph in the same place looks different.
                const original = glyph.glyph
                glyph.glyph = original === GlyphIcon.Add ? GlyphIcon.Settings : GlyphIcon.Add
                waitForRendering(button)
                const other = grabImage(root)
                glyph.glyph = original
                verify(!image.equals(other), "the glyph does not change the picture")
            } finally {
                Settings.appearance = before
            }
        }

        // The round buttons' face: a disc with its shadow below it, lighter or darker as the
        // pointer rests on it and presses it. Sampled in the window, as it is drawn.
        function test_roundButtonFace_data() {
            return [{ tag: "light", appearance: "light" }, { tag: "dark", appearance: "dark" }]
        }

        function test_roundButtonFace(data) {
            const before = Settings.appearance
            Settings.appearance = data.appearance
            try {
                const button = child("settingsButton")
                waitForRendering(button)
                const at = (image, x, y) => {
                    const point = button.mapToItem(root, x, y)
                    return image.pixel(point.x, point.y)
                }
                const luma = pixel => 0.299 * pixel.r + 0.587 * pixel.g + 0.114 * pixel.b
                const idle = grabImage(root)
                const page = at(idle, 28, -8)
                const face = at(idle, 28, 8)
                // The disc fills the button and has the theme's button colour.
                verify(nearColour(face, Theme.buttonBackground, 0.03), "face " + face + ", theme " + Theme.buttonBackground)
                // Its shadow: just below the disc the page is darker, by some 10%, and
                // much more than just above it; well away from the button it has faded out.
                const below = 1 - luma(at(idle, 28, 58)) / luma(page)
                const above = 1 - luma(at(idle, 28, -2)) / luma(page)
                verify(below > 0.06, "darkening below the disc " + below)
                verify(below > 2 * above, "below " + below + ", above " + above)
                compare(at(idle, 28, 66), page)
                compare(at(idle, -9, 28), page)

                // Hover follows the platform's hint, which a test platform may not give; and a
                // move to where the pointer already is would be no move at all.
                button.hoverEnabled = true
                mouseMove(button, 20, 20)
                mouseMove(button, 28, 28)
                tryVerify(() => button.hovered)
                waitForRendering(button)
                const hovered = at(grabImage(root), 28, 8)
                verify(Math.abs(luma(hovered) - luma(face)) > 0.02, "hover " + hovered + ", idle " + face)
                mousePress(button, 28, 28)
                waitForRendering(button)
                const pressed = at(grabImage(root), 28, 8)
                mouseRelease(button, 28, 28)
                verify(Math.abs(luma(pressed) - luma(hovered)) > 0.01, "pressed " + pressed + ", hovered " + hovered)
            } finally {
                Settings.appearance = before
            }
        }
    }
}
