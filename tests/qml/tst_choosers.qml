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

        // The add-files chooser: pictures of the three kinds, several at once, starting in the
        // user's Pictures folder, then in the folder of the files last chosen.
        function test_filesChooser() {
            Settings.apiKey = "chooser key"
            Settings.savePath = testTempDir + "/chooser-out"
            const pictures = testDesktop.makeTree(["holiday/", "notes.txt"])
            verify(testDesktop.usePicturesFolder(pictures))
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            page._pickFiles()
            tryVerify(() => findChild(page, "fileDialog") !== null && findChild(page, "fileDialog").visible, 5000)
            let dialog = findChild(page, "fileDialog")
            compare(dialog.title, "Add Files")
            compare(dialog.fileMode, FileDialog.OpenFiles)
            compare(String(dialog.currentFolder), "file://" + pictures)
            verify(dialog.nameFilters[0].startsWith("PNG, JPEG and WebP pictures ("))
            compare(dialog.selectedNameFilter.index, 0)
            for (const ending of ["*.png", "*.jpg", "*.jpeg", "*.webp", "*.PNG", "*.JPG", "*.JPEG", "*.WEBP"])
                verify(dialog.selectedNameFilter.globs.indexOf(ending) >= 0, ending)

            // A file from another folder, picked there and opened: added, and the next chooser
            // starts in that folder.
            const elsewhere = testDesktop.makeImage("beach.jpg", 40, 30)
            dialog.currentFolder = "file://" + elsewhere.substring(0, elsewhere.lastIndexOf("/"))
            const chooser = openPopupItem()
            tryVerify(() => items(chooser).some(item => item.text === "beach.jpg"), 5000)
            mouseClick(items(chooser).filter(item => item.text === "beach.jpg")[0])
            mouseClick(button(chooser, "Open"))
            tryCompare(page.controller, "taskCount", 1, 5000)
            page._pickFiles()
            tryVerify(() => findChild(page, "fileDialog") !== null && findChild(page, "fileDialog") !== dialog
                            && findChild(page, "fileDialog").visible, 5000)
            dialog = findChild(page, "fileDialog")
            compare(String(dialog.currentFolder), "file://" + elsewhere.substring(0, elsewhere.lastIndexOf("/")))
            dialog.reject()
            tryCompare(toasts, "count", 1, 5000)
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
