// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import QtTest
import Quillby

// What a screen reader hears: every control the user can reach or press has a name, items
// that Qt gives no role of their own have one, and a row reads as a sentence.
Item {
    id: root
    width: 900
    height: 600

    property Item page: null
    // Pictures made so far.
    property int pictures: 0

    TestCase {
        id: test
        name: "ScreenReader"
        when: windowShown

        function child(name) {
            return findChild(page, name)
        }

        function list() {
            return child("taskList")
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
            const before = page.controller.taskCount
            page.controller.addInputs(urls)
            tryCompare(page.controller, "taskCount", before + names.length, 10000)
            if (running) {
                tryVerify(() => page.controller.runningTasks > 0, 10000)
            } else {
                // Not runningTasks at 0: that is so as well before the tasks start.
                tryVerify(() => rowsShowEnded(), 20000)
            }
            return urls
        }

        // Rows of every kind: compressed, failed, and skipped as compressed before (with its
        // Compress again button).
        function addRowsOfEveryKind() {
            const urls = addRows(["done.png", "gone.png"])
            page.controller.addInputs([urls[0]])
            tryCompare(page.controller, "taskCount", 3, 10000)
            tryVerify(() => list().itemAtIndex(2) && list().itemAtIndex(2).viewModel.status === "skipped", 10000)
        }

        function openSheet() {
            const sheet = page.settingSheet()
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            return sheet.contentItem
        }

        function openCompareView() {
            addRows(["compared.png"])
            const row = list().itemAtIndex(0)
            tryVerify(() => row.canCompare, 10000)
            row.forceActiveFocus()
            keyClick(Qt.Key_Return)
            const view = page.compareView()
            tryVerify(() => view.opened, 5000)
            return view.contentItem
        }

        // Roles of things one presses, types in, picks from or moves through.
        readonly property var interactiveRoles: [Accessible.Button, Accessible.CheckBox, Accessible.RadioButton,
            Accessible.ComboBox, Accessible.EditableText, Accessible.SpinBox, Accessible.Slider, Accessible.Dial,
            Accessible.List, Accessible.ListItem, Accessible.Link, Accessible.PageTab, Accessible.MenuItem]

        // A Control is known by its focus policy, a button by its checkable, a text field by
        // its cursor: Qt gives each a role of its own once a screen reader listens.
        function isControl(item) {
            return item.focusPolicy !== undefined
        }

        function hasOwnRole(item) {
            return isControl(item) || item.checkable !== undefined || item.cursorPosition !== undefined
        }

        function isInteractive(item) {
            // A text field counts even while disabled: a screen reader still reads it.
            return item.activeFocusOnTab
                || item.cursorPosition !== undefined
                || (isControl(item) && item.focusPolicy !== Qt.NoFocus)
                || (item.checkable !== undefined && typeof item.clicked === "function")
                || interactiveRoles.indexOf(item.Accessible.role) >= 0
        }

        function path(item, top) {
            const names = []
            for (let at = item; at && at !== top; at = at.parent)
                names.unshift(at.objectName || String(at).replace(/\(0x[0-9a-f]+\)/, "").replace(/_QMLTYPE_\d+/, ""))
            return names.join("/")
        }

        // Walks the visible items under `top`: how many are interactive, and each interactive
        // one without a name, or without a role while Qt gives it none of its own (a plain Item).
        // An interactive Control speaks for its own parts, so the walk does not go into one;
        // into one that takes no focus itself (a spin box: its text input does) it goes.
        function survey(top) {
            const result = { interactive: 0, missing: [] }
            const visit = item => {
                if (!item.visible || item.Accessible.ignored)
                    return
                if (isInteractive(item)) {
                    ++result.interactive
                    if (item.Accessible.name.length === 0)
                        result.missing.push(path(item, top) + " has no name")
                    if (!hasOwnRole(item) && item.Accessible.role === Accessible.NoRole)
                        result.missing.push(path(item, top) + " has no role")
                    if (isControl(item))
                        return
                }
                for (let i = 0; i < item.children.length; ++i)
                    visit(item.children[i])
            }
            visit(top)
            return result
        }

        function init() {
            HostActions.launchEnabled = false
            Settings.apiKey = "reader key"
            Settings.savePath = testTempDir + "/reader-out-" + Date.now()
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            verify(page)
        }

        function cleanup() {
            testService.setUploadDelayMs(0)
            page.controller.stop()
            page.compareView().close()
            page.settingSheet().close()
            tryVerify(() => !page.settingSheet().visible && !page.compareView().visible, 5000)
            Settings.outputMode = "outputFolder"
            Settings.convert = "keep"
            Settings.resize = "off"
            page.destroy()
            page = null
            wait(0)
        }

        // `least`: the walk must meet at least that many interactive items, so a tree it
        // cannot see into fails instead of passing empty.
        function test_everyControlHasAName_data() {
            return [
                { tag: "empty page", top: () => page, least: 5 },
                { tag: "page with rows of every kind", top: () => { addRowsOfEveryKind(); return page }, least: 12 },
                { tag: "page while a batch runs",
                  top: () => {
                      testService.setUploadDelayMs(5000)
                      addRows(["slow.png"], true)
                      return page
                  }, least: 7 },
                { tag: "a failed row", top: () => { addRowsOfEveryKind(); return list().itemAtIndex(1) }, least: 2 },
                { tag: "a skipped row", top: () => { addRowsOfEveryKind(); return list().itemAtIndex(2) }, least: 2 },
                { tag: "settings sheet, every field shown",
                  top: () => {
                      Settings.outputMode = "nextToOriginal"
                      Settings.convert = "jpeg"
                      Settings.resize = "fit:300x200"
                      return openSheet()
                  }, least: 16 },
                { tag: "compare view", top: () => openCompareView(), least: 5 },
            ]
        }

        function test_everyControlHasAName(data) {
            const top = data.top()
            verify(top)
            // Rows and buttons follow the tasks at the next frame.
            tryVerify(() => survey(top).interactive >= data.least, 5000,
                      "only " + survey(top).interactive + " interactive items found")
            compare(survey(top).missing, [])
        }

        // A row reads as the file, its state in words, and what it saved.
        function test_rowReads_data() {
            return [
                { tag: "compressed", row: 0, name: /^done\.png, compressed, saved [0-9.]+ (B|KB|MB), [0-9]+ percent$/,
                  description: "Enter shows the original beside the compressed image; Tab reaches Show in folder" },
                { tag: "failed", row: 1, name: /^gone\.png, upload failed: .+/, description: "Tab reaches Retry" },
                { tag: "skipped", row: 2, name: /^done\.png, already compressed$/,
                  description: "Enter shows the original beside the compressed image; Tab reaches Show in folder" },
            ]
        }

        function test_rowReads(data) {
            addRowsOfEveryKind()
            const row = list().itemAtIndex(data.row)
            compare(row.Accessible.role, Accessible.ListItem)
            // A skipped row is told it was skipped, then that it ended, a frame apart.
            tryVerify(() => data.name.test(row.Accessible.name), 5000, row.Accessible.name)
            compare(row.Accessible.description, data.description)
            compare(list().Accessible.role, Accessible.List)
        }
    }
}
