// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Quillby

// The window by keyboard alone: its shortcuts, the keys they leave to text fields, the task
// list's arrows and Enter, the Tab order with its focus ring, and the tooltips that name the
// shortcuts. Against the real page, sheet and controller, with the local service, in a window
// of the app's kind (its popups hand the keyboard back in their own way); the test's key
// presses go to it, the window with the keyboard.
Item {
    id: root
    width: 900
    height: 600

    property ApplicationWindow host: null
    property Item page: null
    // Pictures made so far.
    property int pictures: 0

    Component {
        id: hostComponent
        ApplicationWindow {
            width: 900
            height: 600
            visible: true
        }
    }

    SignalSpy {
        id: toasts
        target: Toaster
        signalName: "toastRequested"
    }

    TestCase {
        id: test
        name: "Keyboard"
        when: windowShown

        function child(name) {
            return findChild(page, name)
        }

        function toastTexts() {
            const texts = []
            for (let i = 0; i < toasts.count; ++i)
                texts.push(toasts.signalArguments[i][0])
            return texts
        }

        function sheet() {
            return page.settingSheet()
        }

        function compareView() {
            return page.compareView()
        }

        function list() {
            return child("taskList")
        }

        function row(index) {
            const item = list().itemAtIndex(index)
            verify(item, "no row " + index)
            return item
        }

        // Every row shows how its task ended (a row is told at the next frame). The lists here
        // are short enough for the view to make every row.
        function rowsShowEnded() {
            const ended = ["success", "skipped", "uploadFail", "downloadFail", "compressFail", "cancelled"]
            if (list().count !== page.controller.taskCount || page.controller.runningTasks > 0)
                return false
            for (let i = 0; i < list().count; ++i) {
                const item = list().itemAtIndex(i)
                if (!item || ended.indexOf(item.viewModel.status) < 0)
                    return false
                // A compressed row has its output as well.
                if (item.viewModel.status === "success" && !item.canCompare)
                    return false
            }
            return true
        }

        // Adds the files (new pictures on disk; "gone.png" is missing and fails) and waits
        // until every one has ended, or only until they run with `running`.
        function addRows(names, running) {
            // Each picture of its own size: one the output index knows from an earlier test would
            // be skipped as compressed before.
            const urls = names.map(name => name === "gone.png"
                                   ? "file:///nowhere/gone.png"
                                   : "file://" + testDesktop.makeImage(name, 64 + ++pictures, 48))
            page.controller.addInputs(urls)
            tryCompare(page.controller, "taskCount", names.length, 10000)
            if (running) {
                tryVerify(() => page.controller.runningTasks > 0, 10000)
            } else {
                // Not runningTasks at 0: that is so as well before the tasks start.
                tryVerify(() => rowsShowEnded(), 20000)
            }
            tryVerify(() => list().itemAtIndex(0) !== null)
        }

        function runningBatch() {
            testService.setUploadDelayMs(5000)
            addRows(["slow1.png", "slow2.png"], true)
        }

        function openSheet() {
            keySequence("Ctrl+,")
            tryVerify(() => sheet().opened && sheet().view && sheet().view.filled, 5000)
            return sheet().view
        }

        // The item of `candidates` that has the keyboard, or holds what has it.
        function focusedAmong(candidates) {
            for (let item = host.activeFocusItem; item; item = item.parent) {
                if (candidates.indexOf(item) >= 0)
                    return item
            }
            return null
        }

        function describe(item) {
            return item ? (item.objectName || item.Accessible.name || String(item)) : "nothing"
        }

        // A ring in the focus colour is drawn around the item: its own FocusRing, the row's
        // ring, or the outline of a field or a box.
        function ringShown(item) {
            for (let i = 0; i < item.children.length; ++i) {
                const part = item.children[i]
                if (part.visible && part.border !== undefined && part.border.width >= 2
                        && String(part.border.color) === String(Theme.focusRing))
                    return true
            }
            return false
        }

        function init() {
            HostActions.launchEnabled = false
            testService.setUploadDelayMs(0)
            Settings.apiKey = "keyboard key"
            // A new output folder each time: nothing is skipped as compressed before.
            Settings.savePath = testTempDir + "/keyboard-out-" + Date.now()
            host = hostComponent.createObject(null)
            host.requestActivate()
            tryVerify(() => host.active, 5000, "the window did not get the keyboard")
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(host.contentItem,
                                                                                 { width: 900, height: 600 })
            verify(page)
            toasts.clear()
        }

        function cleanup() {
            // A chooser left open by a failed check would hold back the next test's keys.
            for (const name of ["fileDialog", "folderDialog"]) {
                if (child(name))
                    child(name).reject()
            }
            testService.setUploadDelayMs(0)
            page.controller.stop()
            compareView().close()
            sheet().close()
            tryVerify(() => !sheet().visible && !compareView().visible, 5000)
            Settings.outputMode = "outputFolder"
            Settings.convert = "keep"
            Settings.resize = "off"
            Settings.appearance = "system"
            Settings.outputSuffix = SettingChoices.defaultValue("outputSuffix")
            Settings.parallelTransfers = SettingChoices.defaultValue("parallelTransfers")
            page.destroy()
            page = null
            host.destroy()
            host = null
            wait(0)
        }

        // Each shortcut does what its button does.
        function test_shortcuts_data() {
            return [
                { tag: "Ctrl+O adds files", rows: "none", press: () => keySequence("Ctrl+O"),
                  check: () => {
                      tryVerify(() => child("fileDialog") !== null, 5000, "no file chooser")
                      child("fileDialog").reject()
                      tryCompare(toasts, "count", 1, 5000)
                      compare(toastTexts(), ["Cancel Pick files"])
                  } },
                { tag: "Ctrl+Shift+O adds a folder", rows: "none", press: () => keySequence("Ctrl+Shift+O"),
                  check: () => {
                      tryVerify(() => child("folderDialog") !== null, 5000, "no folder chooser")
                      child("folderDialog").reject()
                      tryCompare(toasts, "count", 1, 5000)
                      compare(toastTexts(), ["Cancel Pick folder"])
                  } },
                { tag: "Ctrl+, opens the settings", rows: "none", press: () => keySequence("Ctrl+,"),
                  check: () => tryVerify(() => sheet().opened && sheet().view !== null, 5000) },
                { tag: "Ctrl+. stops the running batch", rows: "running", press: () => keySequence("Ctrl+."),
                  check: () => {
                      // Well before the service would answer.
                      tryCompare(page.controller, "runningTasks", 0, 2000)
                      tryVerify(() => [0, 1].every(i => row(i).viewModel.status === "cancelled"))
                  } },
                { tag: "the Stop key stops the running batch", rows: "running", press: () => keyClick(Qt.Key_Stop),
                  check: () => {
                      tryCompare(page.controller, "runningTasks", 0, 2000)
                      tryVerify(() => row(0).viewModel.status === "cancelled")
                  } },
                { tag: "Delete clears the finished rows", rows: "finished", press: () => keySequence("Del"),
                  check: () => {
                      compare(page.controller.taskCount, 0)
                      tryVerify(() => child("emptyState").visible)
                  } },
                { tag: "Escape closes the settings, the keyboard and its ring go back", rows: "none",
                  before: () => {
                      child("settingsButton").forceActiveFocus(Qt.TabFocusReason)
                      openSheet()
                      verify(!child("settingsButton").activeFocus)
                  },
                  press: () => keyClick(Qt.Key_Escape),
                  check: () => {
                      tryVerify(() => !sheet().visible, 5000)
                      verify(child("settingsButton").activeFocus)
                      verify(ringShown(child("settingsButton")))
                  } },
                { tag: "Escape closes the compare view", rows: "finished",
                  before: () => {
                      row(0).forceActiveFocus()
                      keyClick(Qt.Key_Return)
                      tryVerify(() => compareView().opened, 5000)
                  },
                  press: () => keyClick(Qt.Key_Escape),
                  check: () => {
                      tryVerify(() => !compareView().visible, 5000)
                      // Only the view closed.
                      compare(page.controller.taskCount, 2)
                  } },
            ]
        }

        function test_shortcuts(data) {
            if (data.rows === "finished")
                addRows(["one.png", "two.png"])
            else if (data.rows === "running")
                runningBatch()
            if (data.before)
                data.before()
            toasts.clear()
            data.press()
            data.check()
        }

        // Keys that a text field edits with stay in the field, and no page shortcut acts
        // behind the open sheet or compare view: the finished rows are still there.
        function test_keysHeldBack_data() {
            return [
                { tag: "the API key field", field: view => view.apiKeyField, text: "7eyboard key" },
                { tag: "the suffix field", field: view => view.outputSuffixField, text: "7s",
                  before: () => { Settings.outputMode = "nextToOriginal"; Settings.outputSuffix = "_s" } },
                { tag: "a resize field", field: view => view.resizeWidthField, text: "700",
                  before: () => { Settings.resize = "fit:300x200" } },
                { tag: "the parallel transfers count", field: view => view.parallelTransfersBox.contentItem,
                  text: "72", before: () => { Settings.parallelTransfers = 12 } },
                { tag: "Delete with the sheet open, no field focused", keys: [Qt.Key_Delete] },
                { tag: "Delete with the compare view open", compare: true, keys: [Qt.Key_Delete] },
                { tag: "Ctrl+O with the compare view open", compare: true, sequence: "Ctrl+O" },
            ]
        }

        function test_keysHeldBack(data) {
            if (data.before)
                data.before()
            addRows(["one.png", "two.png"])
            let field = null
            if (data.compare) {
                row(0).forceActiveFocus()
                keyClick(Qt.Key_Return)
                tryVerify(() => compareView().opened, 5000)
            } else {
                const view = openSheet()
                if (data.field) {
                    field = data.field(view)
                    verify(field.visible)
                    sheet().reveal(field)
                    mouseClick(field)
                    verify(field.activeFocus)
                }
            }
            // In a field: Delete takes its first character, then a 7 goes in its place.
            for (const key of data.field ? [Qt.Key_Home, Qt.Key_Delete, Qt.Key_7] : data.keys || [])
                keyClick(key)
            if (data.sequence)
                keySequence(data.sequence)
            if (field)
                compare(field.text, data.text)
            wait(100)
            compare(page.controller.taskCount, 2)
            verify(child("fileDialog") === null)
        }

        // Tab reaches the current row; the arrows move between rows and bring the row into
        // sight; Enter or Return on a compressed row compares it, on a failed one does nothing;
        // closing the comparison gives the keyboard back to the row.
        function test_listKeys_data() {
            const down = n => Array(n).fill(Qt.Key_Down)
            return [
                { tag: "Down moves to the next row", keys: down(1), row: 1 },
                { tag: "Up on the first row stays", keys: [Qt.Key_Up], row: 0 },
                { tag: "Down, Down, Up", keys: [Qt.Key_Down, Qt.Key_Down, Qt.Key_Up], row: 1 },
                { tag: "Down past the last row stays on it, in sight", keys: down(9), row: 6 },
                { tag: "Return on a compressed row compares it", keys: down(3).concat([Qt.Key_Return]), row: 3,
                  compares: true },
                { tag: "keypad Enter too", keys: [Qt.Key_Enter], row: 0, compares: true },
                { tag: "Return on a failed row does nothing", keys: down(6).concat([Qt.Key_Return]), row: 6,
                  compares: false },
            ]
        }

        function test_listKeys(data) {
            addRows(["r0.png", "r1.png", "r2.png", "r3.png", "r4.png", "r5.png", "gone.png"])
            keyClick(Qt.Key_Tab)
            verify(row(0).activeFocus, "Tab did not reach the first row")
            for (const key of data.keys)
                keyClick(key)
            compare(list().currentIndex, data.row)
            const current = row(data.row)
            // Whole within the list.
            const top = current.mapToItem(list(), 0, 0).y
            verify(top >= 0 && top + current.height <= list().height, "row out of sight at " + top)

            if (data.compares) {
                tryVerify(() => compareView().opened, 5000)
                compare(compareView().images.originalPath, current.viewModel.filePath)
                compare(compareView().images.outputPath, current.viewModel.outputPath)
                keyClick(Qt.Key_Escape)
                tryVerify(() => !compareView().visible, 5000)
            } else {
                wait(100)
                verify(!compareView().visible)
            }
            verify(current.activeFocus, "the keyboard is not on the row")
            verify(ringShown(current), "no ring on the row")
        }

        // Tab goes top to bottom, left to right, with the ring on each stop and on no other,
        // comes round to the first, and Shift+Tab walks the same stops backwards.
        function test_tabOrder_data() {
            const home = ["retryFailedButton", "clearFinishedButton", "watchFolderButton", "openFolderButton",
                          "settingsButton", "addFolderButton", "addFilesButton"]
            const homeEnd = ["watchFolderButton", "openFolderButton", "settingsButton", "addFolderButton", "addFilesButton"]
            return [
                { tag: "empty page", stops: () => ["emptyState"].concat(homeEnd).map(child) },
                { tag: "page with rows: a compressed row, its Show in folder, then out of the list",
                  rows: ["a.png", "b.png", "gone.png"],
                  stops: () => [row(0), findChild(row(0), "showInFolderButton")].concat(home.map(child)) },
                { tag: "page on a failed row: its Retry, then out of the list", rows: ["a.png", "gone.png"],
                  current: 1, stops: () => [row(1), findChild(row(1), "retryButton")].concat(home.map(child)) },
                { tag: "page while a batch runs", running: true,
                  stops: () => [row(0), child("stopButton")].concat(homeEnd.map(child)) },
                { tag: "settings", sheet: true,
                  stops: view => [view.apiKeyField, view.getApiKeyButton, view.chooseButton, view.outputModeBox,
                                  view.keepDatesBox, view.convertBox, view.resizeBox].concat(preserveBoxes(view))
                                  .concat([view.engineBox, view.qualityRow.presetBox, view.sizeLimitRow.field,
                                           view.parallelTransfersBox, view.appearanceBox, view.watchedFoldersRow.watchButton,
                                           findChild(sheet(), "sheetCloseButton")]) },
                { tag: "settings with every optional field", sheet: true,
                  before: () => {
                      Settings.outputMode = "nextToOriginal"
                      Settings.convert = "jpeg"
                      Settings.resize = "fit:300x200"
                  },
                  stops: view => [view.apiKeyField, view.getApiKeyButton, view.chooseButton, view.outputModeBox,
                                  view.outputSuffixField, view.keepDatesBox, view.convertBox, view.backgroundField, view.resizeBox,
                                  view.resizeWidthField, view.resizeHeightField]
                                  .concat(preserveBoxes(view))
                                  .concat([view.engineBox, view.qualityRow.presetBox, view.sizeLimitRow.field,
                                           view.parallelTransfersBox, view.appearanceBox, view.watchedFoldersRow.watchButton,
                                           findChild(sheet(), "sheetCloseButton")]) },
                // The sheet scrolls: each stop comes into sight.
                { tag: "settings in a short window", sheet: true, height: 420,
                  stops: view => [view.apiKeyField, view.getApiKeyButton, view.chooseButton, view.outputModeBox,
                                  view.keepDatesBox, view.convertBox, view.resizeBox].concat(preserveBoxes(view))
                                  .concat([view.engineBox, view.qualityRow.presetBox, view.sizeLimitRow.field,
                                           view.parallelTransfersBox, view.appearanceBox, view.watchedFoldersRow.watchButton,
                                           findChild(sheet(), "sheetCloseButton")]) },
            ]
        }

        function preserveBoxes(view) {
            return ["copyright", "creation", "location"].map(flag => findChild(view, "preserve_" + flag))
        }

        function test_tabOrder(data) {
            if (data.height)
                host.height = data.height
            if (data.before)
                data.before()
            if (data.rows)
                addRows(data.rows)
            if (data.running)
                runningBatch()
            let stops
            if (data.sheet) {
                const view = openSheet()
                stops = data.stops(view)
            } else {
                stops = data.stops()
                if (data.current !== undefined) {
                    list().currentIndex = data.current
                    list().forceActiveFocus()
                }
            }
            verify(stops.every(stop => stop), "a stop is missing")
            const scroller = data.sheet ? findChild(sheet(), "sheetScroller") : null

            const walk = (key, order) => {
                const seen = []
                for (let i = 0; i < order.length; ++i) {
                    keyClick(key)
                    const stop = focusedAmong(stops)
                    seen.push(describe(stop))
                    if (stop !== order[i])
                        continue
                    verify(ringShown(stop), "no focus ring on " + describe(stop))
                    const ringed = stops.filter(other => other !== stop && ringShown(other))
                    compare(ringed.map(describe), [], "a ring stays on another control")
                    // The close button stays above the rows, always in sight.
                    if (scroller && stop.objectName !== "sheetCloseButton") {
                        const box = stop.mapToItem(scroller, 0, 0, stop.width, stop.height)
                        verify(box.y >= 0 && box.y + box.height <= scroller.height,
                               describe(stop) + " out of sight at " + box.y)
                    }
                }
                compare(seen, order.map(describe))
            }
            // From wherever the keyboard is at first, round to the first stop, then once more
            // round the whole cycle; and backwards from there.
            let guard = 0
            while (focusedAmong(stops) !== stops[0] && guard++ < stops.length + 3)
                keyClick(Qt.Key_Tab)
            compare(describe(focusedAmong(stops)), describe(stops[0]))
            walk(Qt.Key_Tab, stops.slice(1).concat([stops[0]]))
            walk(Qt.Key_Backtab, stops.slice().reverse())
        }

        // Each button's tooltip names its shortcut, and shows when Tab reaches the button, not
        // only on hover.
        function test_toolTips_data() {
            return [
                { tag: "add files", button: "addFilesButton", text: "Add Files (Ctrl+O)" },
                { tag: "add folder", button: "addFolderButton", text: "Add Folder (Ctrl+Shift+O)" },
                { tag: "settings", button: "settingsButton", text: "Setting path and apiKey (Ctrl+,)" },
                { tag: "the empty list's button", button: "emptyState", text: "Add Files (Ctrl+O)" },
                { tag: "stop", button: "stopButton", text: "Stop (Ctrl+.)", running: true },
                { tag: "clear finished", button: "clearFinishedButton", text: "Clear finished (Del)", rows: true },
            ]
        }

        function test_toolTips(data) {
            if (data.running)
                runningBatch()
            if (data.rows)
                addRows(["one.png"])
            const button = child(data.button)
            verify(button.visible)
            button.forceActiveFocus(Qt.TabFocusReason)
            verify(button.visualFocus)
            const tip = button.ToolTip.toolTip
            tryVerify(() => tip.opened && tip.text === data.text, 5000,
                      "tooltip " + (tip.opened ? "shows " + tip.text : "not shown"))
        }

        function test_noToolTipOverChooser_data() {
            return [
                { tag: "Add Files by its shortcut", button: "addFilesButton", sequence: "Ctrl+O", chooser: "fileDialog" },
                { tag: "Add Folder by its shortcut, the pointer on another button", button: "openFolderButton",
                  sequence: "Ctrl+Shift+O", chooser: "folderDialog" },
            ]
        }

        // The pointer resting on a button while a shortcut opens a chooser: the button's tooltip
        // goes, rather than staying over (or under) the chooser.
        function test_noToolTipOverChooser(data) {
            const button = child(data.button)
            const tip = button.ToolTip.toolTip
            // As on a desktop with a mouse (the test platform turns hover off).
            button.hoverEnabled = true
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => tip.opened, 5000, "no tooltip on hover")
            keySequence(data.sequence)
            tryVerify(() => child(data.chooser) !== null && child(data.chooser).visible, 5000, "no chooser")
            tryVerify(() => !tip.visible, 5000, "the tooltip stays while the chooser is open")
            child(data.chooser).reject()
            mouseMove(page, 10, 10)
        }

        // The ring reads at least 3:1 against the page and the sheet, in either theme.
        function test_focusRingContrast_data() {
            return [
                { tag: "light", appearance: "light", dark: false },
                { tag: "dark", appearance: "dark", dark: true },
            ]
        }

        function test_focusRingContrast(data) {
            Settings.appearance = data.appearance
            compare(Theme.dark, data.dark)
            const luminance = c => {
                const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
                return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
            }
            const contrast = (a, b) => {
                const la = luminance(a), lb = luminance(b)
                return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
            }
            for (const [name, colour] of [["page", Theme.background], ["sheet", Theme.surface]])
                verify(contrast(Theme.focusRing, colour) >= 3,
                       name + ": " + contrast(Theme.focusRing, colour).toFixed(2) + ":1")
        }
    }
}
