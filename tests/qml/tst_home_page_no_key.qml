import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// With no key stored (a fresh process), adding files opens the sheet and asks for a key,
// whether or not an output folder is stored.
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

        function test_missingKeyOpensSheet_data() {
            return [{ tag: "add files button", button: "addFilesButton" },
                    { tag: "empty state", button: "emptyState" }]
        }

        function test_missingKeyOpensSheet(data) {
            const page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            toasts.clear()
            mouseClick(findChild(page, data.button))
            const sheet = findChild(page, "settingSheet")
            tryVerify(() => sheet.opened, 5000)
            tryCompare(toasts, "count", 1, 5000)
            compare(toasts.signalArguments[0][0], "Please enter your TinyPNG Apikey")
            compare(page.controller.taskCount, 0)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            page.destroy()
        }
    }
}
