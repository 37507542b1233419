// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// Files and folders that come from the desktop: dropped on the home screen or chosen with
// "Add Folder". Folders are searched for images, which become rows in path order; files given
// by name are checked like picked files; one toast says what the folders gave.
Item {
    id: root
    width: 900
    height: 600

    property Item page: null

    // Every row's file, in list order (the list view builds only the rows it shows).
    Repeater {
        id: rows
        model: root.page ? root.page.controller.taskList : null
        delegate: Item { required property string filePath }
    }

    SignalSpy {
        id: toasts
        target: Toaster
        signalName: "toastRequested"
    }

    TestCase {
        name: "HomePageDrop"
        when: windowShown

        function rowPaths() {
            const paths = []
            for (let i = 0; i < rows.count; ++i)
                paths.push(rows.itemAt(i).filePath)
            return paths
        }

        function toastTexts() {
            const texts = []
            for (let i = 0; i < toasts.count; ++i)
                texts.push(toasts.signalArguments[i][0])
            return texts
        }

        function inTree(tree, relativePaths) {
            return relativePaths.map(p => tree + "/" + p)
        }

        function initTestCase() {
            Settings.apiKey = "drop test key"
            Settings.savePath = testTempDir + "/out"
        }

        function init() {
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            verify(page)
            toasts.clear()
        }

        function cleanup() {
            // The window's tasks end before the window goes.
            tryCompare(page.controller, "runningTasks", 0, 30000)
            const sheet = page.settingSheet()
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            page.destroy()
            page = null
            wait(0)
        }

        // What is dropped (paths relative to a fresh folder holding `tree`), the rows it gives
        // and the toasts. A folder's images come in the order of their full paths ("-" and "."
        // sort before "/"); hidden entries and files that are not images are left out silently.
        function test_drop_data() {
            const trip = ["trip/b.png", "trip/a.JPG", "trip/notes.txt", "trip/day2/c.webp", "trip/.hidden.png",
                          "trip/.cache/e.png", "trip/a-b/d.jpeg", "trip/day2/raw.cr2"]
            return [
                { tag: "a folder", tree: trip, dropped: ["trip"],
                  rows: ["trip/a-b/d.jpeg", "trip/a.JPG", "trip/b.png", "trip/day2/c.webp"],
                  toasts: ["Added 4 images from 1 folder"] },
                { tag: "a folder given with a trailing slash", tree: trip, dropped: ["trip/day2/"],
                  rows: ["trip/day2/c.webp"], toasts: ["Added 1 image from 1 folder"] },
                { tag: "files by name are checked like picked files", tree: trip,
                  dropped: ["trip/b.png", "trip/notes.txt", "trip/day2/raw.cr2", "trip/.hidden.png"],
                  rows: ["trip/b.png", "trip/.hidden.png"],
                  toasts: ["invalid image file", "invalid image file"] },
                { tag: "files and folders keep the order given", tree: trip.concat(["one/z.png"]),
                  dropped: ["one/z.png", "trip/day2", "trip/b.png"],
                  rows: ["one/z.png", "trip/day2/c.webp", "trip/b.png"],
                  toasts: ["Added 1 image from 1 folder"] },
                { tag: "two folders, one toast", tree: ["one/x.png", "two/y.png", "two/sub/z.webp"],
                  dropped: ["one", "two"], rows: ["one/x.png", "two/sub/z.webp", "two/y.png"],
                  toasts: ["Added 3 images from 2 folders"] },
                { tag: "a folder with no image", tree: ["docs/notes.txt", "docs/.hidden.png", "docs/empty/"],
                  dropped: ["docs"], rows: [], toasts: ["No images found in this folder"] },
                { tag: "folders with no image", tree: ["docs/notes.txt", "empty/"],
                  dropped: ["docs", "empty"], rows: [], toasts: ["No images found in these 2 folders"] },
            ]
        }

        function test_drop(data) {
            const tree = testDesktop.makeTree(data.tree)
            verify(tree !== "")
            verify(testDesktop.dropPaths(page, 450, 300, inTree(tree, data.dropped)), "the drop was refused")
            const expectedToasts = data.toasts.length
            tryCompare(toasts, "count", expectedToasts, 5000)
            tryCompare(page.controller, "taskCount", data.rows.length, 5000)
            compare(rowPaths(), inTree(tree, data.rows))
            compare(toastTexts(), data.toasts)
            // Nothing more comes later.
            wait(200)
            compare(page.controller.taskCount, data.rows.length)
            compare(toasts.count, expectedToasts)
        }

        // Anywhere on the window takes a drop: the list, the empty state, the bottom bar.
        function test_dropAnywhere_data() {
            return [
                { tag: "middle", x: 450, y: 300 },
                { tag: "top left corner", x: 2, y: 2 },
                { tag: "on a button", item: "addFilesButton", x: 28, y: 28 },
                { tag: "on the summary", item: "summary", x: 5, y: 5 },
            ]
        }

        function test_dropAnywhere(data) {
            const tree = testDesktop.makeTree(["a.png"])
            const target = data.item ? findChild(page, data.item) : page
            verify(testDesktop.dropPaths(target, data.x, data.y, [tree + "/a.png"]))
            tryCompare(page.controller, "taskCount", 1, 5000)
            compare(rowPaths(), [tree + "/a.png"])
        }

        // A drag that carries files shows the highlight until it leaves or drops; one that
        // carries only text is refused and shows nothing.
        function test_dropHighlight() {
            // Made for a drag, not for the first frame.
            const loader = findChild(page, "dropHighlightLoader")
            const highlight = () => loader.item
            const tree = testDesktop.makeTree(["a.png"])
            compare(highlight(), null)

            verify(testDesktop.enter(page, 100, 100, [tree + "/a.png"]))
            verify(highlight() && highlight().visible)
            compare(highlight().objectName, "dropHighlight")
            const texts = Array.from(highlight().children[0].children).map(c => c.text)
            verify(texts.includes("Drop images or folders"), texts)
            compare(highlight().mapToItem(page, 0, 0).x, 10)
            compare(highlight().width, page.width - 20)
            verify(testDesktop.move(page, 600, 500))
            verify(highlight() && highlight().visible)
            testDesktop.leave(page)
            compare(highlight(), null)
            compare(page.controller.taskCount, 0)

            verify(!testDesktop.enter(page, 100, 100, [], "just some text"))
            compare(highlight(), null)
            testDesktop.drop(page, 100, 100)
            testDesktop.leave(page)

            verify(testDesktop.enter(page, 100, 100, [tree + "/a.png"]))
            verify(testDesktop.drop(page, 100, 100))
            compare(highlight(), null)
            tryCompare(page.controller, "taskCount", 1, 5000)
        }

        // Batches are added in the order they came, even when an earlier folder takes longer
        // to search than a later file (both searches start at once here; the folder holds
        // many files that are not images, to make its search the slow one).
        function test_batchesKeepTheirOrder() {
            const names = ["big/a.png", "big/sub/b.png"]
            for (let i = 0; i < 20000; ++i)
                names.push("big/skipped-" + i + ".txt")
            const tree = testDesktop.makeTree(names.concat(["later.png"]))
            page.controller.addInputs(["file://" + tree + "/big"])
            page.controller.addInputs(["file://" + tree + "/later.png"])
            tryCompare(page.controller, "taskCount", 3, 10000)
            compare(rowPaths(), inTree(tree, ["big/a.png", "big/sub/b.png", "later.png"]))
        }

        // The round button beside "Add Files" opens a folder chooser; the chosen folder is
        // searched like a dropped one, and cancelling says so.
        function test_addFolderButton() {
            const button = findChild(page, "addFolderButton")
            compare(button.ToolTip.text, "Add Folder (Ctrl+Shift+O)")
            compare(findChild(button, "glyph").glyph, GlyphIcon.FolderAdd)
            compare(button.width, 56)
            compare(button.height, 56)
            // Between the settings button and "Add Files", 15 units from each.
            const settings = findChild(page, "settingsButton")
            const addFiles = findChild(page, "addFilesButton")
            compare(button.mapToItem(page, 0, 0).x - settings.mapToItem(page, 56, 0).x, 15)
            compare(addFiles.mapToItem(page, 0, 0).x - button.mapToItem(page, 56, 0).x, 15)

            const tree = testDesktop.makeTree(["pics/b.webp", "pics/a.png", "pics/read.me"])
            mouseClick(button)
            tryVerify(() => findChild(page, "folderDialog") !== null, 5000)
            const dialog = findChild(page, "folderDialog")
            dialog.selectedFolder = "file://" + tree + "/pics"
            dialog.accept()
            tryCompare(page.controller, "taskCount", 2, 5000)
            compare(rowPaths(), inTree(tree, ["pics/a.png", "pics/b.webp"]))
            compare(toastTexts(), ["Added 2 images from 1 folder"])

            toasts.clear()
            tryVerify(() => findChild(page, "folderDialog") === null, 5000, "the chooser stays after use")
            mouseClick(button)
            tryVerify(() => findChild(page, "folderDialog") !== null, 5000)
            findChild(page, "folderDialog").reject()
            tryCompare(toasts, "count", 1, 5000)
            compare(toastTexts(), ["Cancel Pick folder"])
            compare(page.controller.taskCount, 2)
        }

        // Both folder flows, through their buttons: the page makes the chooser only when the flow
        // asks for it, with the flow's own title, takes what was chosen, and lets the chooser go.
        // (The file chooser's list cannot be set from here; its cancel is in tst_home_page.)
        function test_chooserFlows_data() {
            return [
                { tag: "folder", button: "addFolderButton", dialog: "folderDialog", title: "",
                  choose: (d, tree) => { d.selectedFolder = "file://" + tree + "/pics" },
                  rows: ["pics/a.png", "pics/b.webp"], watched: 0 },
                { tag: "watched folder", button: "watchFolderButton", dialog: "watchFolderDialog",
                  title: "Watch a folder", choose: (d, tree) => { d.selectedFolder = "file://" + tree + "/pics" },
                  rows: [], watched: 1 },
            ]
        }

        function test_chooserFlows(data) {
            const tree = testDesktop.makeTree(["pics/b.webp", "pics/a.png"])
            compare(findChild(page, data.dialog), null)
            mouseClick(findChild(page, data.button))
            tryVerify(() => findChild(page, data.dialog) !== null, 5000)
            const dialog = findChild(page, data.dialog)
            if (data.title !== "")
                compare(dialog.title, data.title)
            data.choose(dialog, tree)
            dialog.accept()
            tryVerify(() => findChild(page, data.dialog) === null, 5000, "the chooser stays after use")
            const watched = page.controller.watchedFolders
            tryCompare(watched, "count", data.watched, 5000)
            tryCompare(page.controller, "taskCount", data.rows.length, 5000)
            compare(rowPaths(), inTree(tree, data.rows))
            // Saved with the settings: later tests start with none.
            while (watched.count > 0)
                watched.stopWatching(0)
        }

        // Files and folders handed over after start (another start of the program) take the
        // same way as a drop.
        function test_addPaths() {
            const tree = testDesktop.makeTree(["x/2.png", "x/1.png", "y.txt"])
            page.addPaths(["file://" + tree + "/x", "file://" + tree + "/y.txt"])
            tryCompare(page.controller, "taskCount", 2, 5000)
            compare(rowPaths(), inTree(tree, ["x/1.png", "x/2.png"]))
            tryCompare(toasts, "count", 2, 5000)
            compare(toastTexts(), ["invalid image file", "Added 2 images from 1 folder"])
        }
    }
}
