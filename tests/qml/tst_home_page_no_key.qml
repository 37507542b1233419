// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// With no key stored (a fresh process), adding files or folders (picked or dropped) opens the
// sheet and asks for a key, whether or not an output folder is stored.
Item {
    id: root
    width: 900
    height: 600

    SignalSpy {
        id: toasts
        target: Toaster
        signalName: "toastRequested"
    }

    TestCase {
        name: "HomePageNoKey"
        when: windowShown

        // A keyring of this process's own, empty: another test file running beside this one
        // may store a key in the session's.
        function initTestCase() {
            testStore.useCountingKeyring(true)
        }

        function test_missingKeyOpensSheet_data() {
            const click = name => page => mouseClick(findChild(page, name))
            const drop = relativePaths => page => {
                const tree = testDesktop.makeTree(["pics/a.png", "b.png"])
                verify(testDesktop.dropPaths(page, 450, 300, relativePaths.map(p => tree + "/" + p)))
            }
            return [{ tag: "add files button", act: click("addFilesButton"), files: false },
                    { tag: "empty state", act: click("emptyState"), files: false },
                    { tag: "add folder button", act: click("addFolderButton"), files: false },
                    { tag: "dropped folder", act: drop(["pics"]), files: true },
                    { tag: "dropped files and folder", act: drop(["b.png", "pics"]), files: true }]
        }

        function test_missingKeyOpensSheet(data) {
            const page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            toasts.clear()
            data.act(page)
            const sheet = page.settingSheet()
            tryVerify(() => sheet.opened, 5000)
            tryCompare(toasts, "count", 1, 5000)
            compare(toasts.signalArguments[0][0], "Please enter your TinyPNG Apikey")
            // Beside the key, the way on without one.
            tryVerify(() => sheet.view !== null && findChild(sheet.view, "compressHereButton").visible, 5000)
            compare(page.controller.taskCount, 0)
            // No chooser either.
            compare(findChild(page, "folderDialog"), null)
            wait(200)
            compare(page.controller.taskCount, 0)
            compare(toasts.count, 1)
            // Closed with neither a key nor this computer: files given wait, and a toast says
            // so; a chooser asked for is let go, no file having been chosen: nothing waits, and
            // the sheet opened again offers nothing of the kind.
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            if (data.files) {
                tryCompare(toasts, "count", 2, 5000)
                compare(toasts.signalArguments[1][0],
                        "Your files are waiting: enter an API key or choose \"Compress on this computer\" in the settings")
            } else {
                wait(300)
                compare(toasts.count, 1)
                sheet.open()
                tryVerify(() => sheet.opened && sheet.view !== null && sheet.view.filled, 5000)
                verify(!findChild(sheet.view, "compressHereButton").visible)
                sheet.close()
                tryVerify(() => !sheet.visible, 5000)
            }
            compare(page.controller.taskCount, 0)
            page.destroy()
        }

        // Files that came with no key stay when the sheet closes, and go once a key is stored
        // (one the service does not refuse) or this computer is chosen, the sheet open again
        // or not; it offers this computer again while they wait.
        function test_waitingFilesKept_data() {
            // This computer first: a key once stored stays for the process.
            return [{ tag: "this computer chosen in its row", engine: "local" },
                    { tag: "a key entered later", key: "later-key" }]
        }

        function test_waitingFilesKept(data) {
            const page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            Settings.savePath = testTempDir + "/waiting-out"
            const tree = testDesktop.makeTree(["pics/a.png", "b.png"])
            verify(testDesktop.dropPaths(page, 450, 300, [tree + "/b.png", tree + "/pics"]))
            const sheet = page.settingSheet()
            tryVerify(() => sheet.opened, 5000)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            wait(300)
            compare(page.controller.taskCount, 0)

            sheet.open()
            tryVerify(() => sheet.opened && sheet.view !== null && sheet.view.filled, 5000)
            verify(findChild(sheet.view, "compressHereButton").visible)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            if (data.key)
                Settings.apiKey = data.key
            else
                Settings.engine = data.engine
            tryCompare(page.controller, "taskCount", 2, 10000)
            // Once only: nothing waits any more.
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view !== null, 5000)
            verify(!findChild(sheet.view, "compressHereButton").visible)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            wait(300)
            compare(page.controller.taskCount, 2)
            Settings.engine = "auto"
            page.destroy()
        }

        // "Compress on this computer": one click stores the choice and the files go on; the
        // sheet opened from its button offers nothing of the kind.
        function test_compressOnThisComputer() {
            const page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            const sheet = page.settingSheet()
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view !== null, 5000)
            verify(!findChild(sheet.view, "compressHereButton").visible)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)

            toasts.clear()
            const tree = testDesktop.makeTree(["pics/a.png", "b.png"])
            verify(testDesktop.dropPaths(page, 450, 300, [tree + "/b.png", tree + "/pics"]))
            tryVerify(() => sheet.opened && sheet.view !== null, 5000)
            const button = findChild(sheet.view, "compressHereButton")
            tryVerify(() => button.visible, 5000)
            mouseClick(button)
            tryVerify(() => !sheet.visible, 5000)
            compare(Settings.engine, "local")
            // The dropped files are handed on: listed, or held up only by a missing output folder.
            tryVerify(() => page.controller.taskCount === 2
                      || toasts.signalArguments.some(args => args[0] === "Please choose your output path"), 5000)
            Settings.engine = "auto"
            page.destroy()
        }

        // Nothing handed over (a later start without files): no checks, no sheet, no toast.
        function test_nothingHandedOver() {
            const page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            toasts.clear()
            page.addPaths([])
            wait(300)
            verify(!page.settingSheet().visible)
            compare(toasts.count, 0)
            page.destroy()
        }
    }
}
