// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtTest
import Quillby

// Not part of the suite: renders the open settings sheet with a toast above it and saves
// the window to /tmp/quillby-sheet.png.
// Run: tst_qml -input tests/qml/data/sheet/screenshot_sheet.qml
Rectangle {
    id: root
    width: 900
    height: 600
    color: "#607d8b"

    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)
    readonly property Item toastLayer: Qt.createComponent("qrc:/Quillby/ToastLayer.qml").createObject(root)

    Text {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -200
        text: "Add your file here"
        color: "white"
        font.pixelSize: 20
        font.weight: 600
    }

    TestCase {
        name: "SheetScreenshot"
        when: windowShown

        function test_screenshot() {
            HostActions.launchEnabled = false
            Settings.savePath = "/home/me/Downloads/quillbyOutput"
            Settings.apiKey = "demo-key-0123456789"
            Settings.parallelTransfers = 12
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            mouseClick(sheet.view.outputPathField)
            const toast = toastLayer.toasts[0]
            tryCompare(toast, "opacity", 1, 2000)
            grabImage(root).save("/tmp/quillby-sheet.png")
        }
    }
}
