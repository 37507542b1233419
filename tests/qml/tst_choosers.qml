// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtTest
import Quillby

// The choosers and drop-down lists as the window shows them under the software renderer (the
// tests' own): each popup on its own background; the add-files chooser with the pictures'
// filter, starting in Pictures and then where it was last accepted; a folder chooser that takes
// an empty folder.
Rectangle {
    id: root
    width: 900
    height: 600
    // Whatever shows through a popup without a background shows as this.
    color: "#ff0000"

    // As the window has it.
    SoftwarePopups {
        overlay: root.Overlay.overlay
    }

    ComboBox {
        id: combo
        x: 20
        y: 20
        width: 300
        model: ["one", "two", "three", "four", "five", "six"]
    }

    SignalSpy {
        id: toasts
        target: Toaster
        signalName: "toastRequested"
    }

    TestCase {
        id: testCase
        name: "Choosers"
        when: windowShown

        property Item page: null

        function cleanup() {
            if (page) {
                page.destroy()
                page = null
            }
            wait(0)
        }

        // Items of an open popup or chooser, depth first, in the overlay the window shows them in.
        function items(item) {
            let all = [item]
            for (let i = 0; i < item.children.length; ++i)
                all = all.concat(items(item.children[i]))
            return all
        }

        function openPopupItem() {
            const popups = root.Overlay.overlay.children
            for (let i = popups.length - 1; i >= 0; --i) {
                if (popups[i].visible && popups[i].width > 0 && popups[i].background)
                    return popups[i]
            }
            return null
        }

        function button(popup, text) {
            const found = items(popup).filter(item => item.text === text && item.clicked !== undefined)
            verify(found.length === 1, text)
            return found[0]
        }

        // Our add-files chooser's rows, by the names they show.
        function rowNames(dialog) {
            const list = findChild(dialog.contentItem, "pictureList")
            const names = []
            for (let i = 0; i < list.count; ++i)
                names.push(list.itemAtIndex(i) ? list.itemAtIndex(i).text : "")
            return names
        }

        function row(dialog, name) {
            const list = findChild(dialog.contentItem, "pictureList")
            for (let i = 0; i < list.count; ++i) {
                if (list.itemAtIndex(i) && list.itemAtIndex(i).text === name)
                    return list.itemAtIndex(i)
            }
            return null
        }

        // Waits for the rows to show these names (the list is filled from another thread).
        function waitForRows(dialog, names) {
            tryVerify(() => JSON.stringify(rowNames(dialog)) === JSON.stringify(names), 5000)
            compare(rowNames(dialog), names)
        }

        function openFilesChooser() {
            page.flow.pickFiles()
            tryVerify(() => findChild(page, "fileDialog") !== null && findChild(page, "fileDialog").opened, 5000)
            return findChild(page, "fileDialog")
        }

        // The add-files chooser where no portal runs: sub-folders and pictures of the three
        // kinds whatever their endings' case, nothing else; several at once; starting in the
        // user's Pictures folder, then in the folder of the files last chosen.
        function test_filesChooser() {
            Settings.apiKey = "chooser key"
            Settings.savePath = testTempDir + "/chooser-out"
            const pictures = testDesktop.makeTree(["holiday/", "notes.txt", "holiday/readme.txt", "holiday/beach.jpg",
                                                   "holiday/Dunes.JPEG", "holiday/sea.webp", "holiday/map.PNG"])
            verify(testDesktop.usePicturesFolder(pictures))
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            let dialog = openFilesChooser()
            compare(dialog.title, "Add Files")
            compare(String(dialog.currentFolder), "file://" + pictures)
            waitForRows(dialog, ["holiday"])
            const add = findChild(dialog.footer, "addButton")
            verify(!add.enabled)

            // Into the folder: its pictures, the endings' case aside; three of them ticked, by a
            // click, a click on the tick and Space.
            mouseClick(row(dialog, "holiday"))
            waitForRows(dialog, ["beach.jpg", "Dunes.JPEG", "map.PNG", "sea.webp"])
            mouseClick(row(dialog, "beach.jpg"))
            mouseClick(findChild(row(dialog, "map.PNG"), "tick"))
            const list = findChild(dialog.contentItem, "pictureList")
            list.forceActiveFocus()
            list.currentIndex = 3
            keyClick(Qt.Key_Space)
            compare(dialog.selectedFiles.map(String), ["beach.jpg", "map.PNG", "sea.webp"].map(n => "file://" + pictures + "/holiday/" + n))
            compare(findChild(dialog.footer, "tickedCount").text, "Chosen: 3")
            // A second click takes one back.
            mouseClick(row(dialog, "map.PNG"))
            compare(dialog.selectedFiles.length, 2)
            verify(add.enabled)
            mouseClick(add)
            tryCompare(page.controller, "taskCount", 2, 5000)

            // The next chooser starts where those were; Ctrl+A ticks every picture; Backspace
            // goes up.
            dialog = openFilesChooser()
            compare(String(dialog.currentFolder), "file://" + pictures + "/holiday")
            waitForRows(dialog, ["beach.jpg", "Dunes.JPEG", "map.PNG", "sea.webp"])
            keySequence(StandardKey.SelectAll)
            compare(dialog.selectedFiles.length, 4)
            keyClick(Qt.Key_Backspace)
            compare(String(dialog.currentFolder), "file://" + pictures)
            compare(dialog.selectedFiles.length, 0)
            keyClick(Qt.Key_Escape)
            tryCompare(toasts, "count", 1, 5000)
            compare(toasts.signalArguments[0][0], "Cancel Pick files")
            tryCompare(page.controller, "runningTasks", 0, 20000)
        }

        // A folder without sub-folders can be chosen: Open is there for the folder one is in.
        function test_emptyFolderChosen() {
            const empty = testDesktop.makeTree(["empty/"]) + "/empty"
            const dialog = Qt.createComponent("qrc:/Quillby/FolderChooser.qml").createObject(root, { title: "Watch a folder" })
            verify(dialog)
            dialog.currentFolder = "file://" + empty
            const accepted = createTemporaryObject(spyComponent, testCase, { target: dialog, signalName: "accepted" })
            dialog.open()
            tryVerify(() => openPopupItem() !== null && openPopupItem().opacity === 1, 5000)
            const open = button(openPopupItem(), "Open")
            tryVerify(() => open.enabled, 2000)
            mouseClick(open)
            tryCompare(accepted, "count", 1, 5000)
            compare(String(dialog.selectedFolder), "file://" + empty)
            dialog.destroy()
            tryVerify(() => openPopupItem() === null, 5000)
            // Gone again: the next chooser starts in Pictures, whatever ran before it.
            verify(testDesktop.remove(empty))
        }

        Component {
            id: spyComponent
            SignalSpy {}
        }

        function reddish(pixel) {
            return pixel.r > 0.5 && pixel.g < 0.3 && pixel.b < 0.3
        }

        function test_popupBackground_data() {
            return [
                { tag: "drop-down list", open: () => combo.popup.open(), close: () => combo.popup.close() },
                { tag: "file chooser", dialog: "FilesDialog.qml" },
                { tag: "our file chooser", dialog: "PictureChooser.qml" },
                { tag: "folder chooser", dialog: "FolderChooser.qml" },
            ]
        }

        // What lies under an open popup does not show through it: its own background is drawn.
        function test_popupBackground(data) {
            let dialog = null
            if (data.dialog) {
                dialog = Qt.createComponent("qrc:/Quillby/" + data.dialog).createObject(root)
                verify(dialog)
                dialog.open()
            } else {
                data.open()
            }
            tryVerify(() => openPopupItem() !== null && openPopupItem().opacity === 1, 5000)
            const popup = openPopupItem()
            waitForRendering(root)
            const image = grabImage(root.Window.contentItem)
            // A column of points down the popup's right side, inside its frame, where no text is.
            const x = popup.x + popup.width - 6
            let red = 0
            for (let y = popup.y + 4; y < popup.y + popup.height - 4; y += 4)
                red += reddish(image.pixel(x, y)) ? 1 : 0
            compare(red, 0, "the popup shows what lies under it")
            if (dialog) {
                dialog.close()
                dialog.destroy()
            } else {
                data.close()
            }
            tryVerify(() => openPopupItem() === null, 5000)
        }
    }
}
