// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// With no Secret Service at all (the real QtKeychain, its bus address leading nowhere: see
// CMakeLists.txt), a typed key is kept for the session: one clear message in the window,
// never the bus error's text, nothing written to the preference file.
Item {
    id: root
    width: 900
    height: 1500

    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)

    SignalSpy { id: toasts; target: Toaster; signalName: "toastRequested" }

    TestCase {
        name: "SheetNoKeyring"
        when: windowShown

        function test_keyKeptForTheSession() {
            toasts.clear()
            const requests = testService.requestCount()
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 10000)
            const field = sheet.view.apiKeyField
            for (let round = 0; round < 3; ++round) {
                mouseClick(field)
                field.selectAll()
                for (const c of "key" + round)
                    keyClick(c)
                keyClick(Qt.Key_Return)
            }
            const words = "No keyring is available: the key is kept until quillby closes"
            tryCompare(sheet.view.apiKeyRow.keyringStatus, "text", words, 20000)
            wait(500)
            compare(toasts.count, 1)
            compare(toasts.signalArguments[0][0], words)
            for (const args of toasts.signalArguments)
                verify(args[0].indexOf("freedesktop") < 0 && args[0].indexOf("D-Bus") < 0, args[0])
            compare(testStore.apiKey(), "key2")
            compare(testStore.preferenceFileText().indexOf("key2"), -1)
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            // Every key written is checked with the service; none is left running at exit.
            tryVerify(() => testService.requestCount() === requests + 3, 10000)
            tryVerify(() => Settings.keyCheck !== Settings.KeyChecking, 10000)
        }
    }
}
