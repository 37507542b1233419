// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The key is stored once per edit, in a keyring that counts what it is asked (the credential
// store's seam), and where none can take it the window says so once, in plain words.
Item {
    id: root
    width: 900
    height: 1500

    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)

    SignalSpy { id: toasts; target: Toaster; signalName: "toastRequested" }

    TestCase {
        name: "SheetKey"
        when: windowShown

        function openField() {
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            const field = sheet.view.apiKeyField
            mouseClick(field)
            verify(field.activeFocus)
            return field
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c)
        }

        // Each key written is checked with the service: the test ends once every check it
        // started has its answer, so none is left running when the process exits.
        function checksAnswered(before, checks) {
            tryVerify(() => testService.requestCount() === before + checks, 10000)
            tryVerify(() => Settings.keyCheck !== Settings.KeyChecking, 10000)
        }

        function test_keySavedOncePerEdit() {
            testStore.useCountingKeyring(true)
            toasts.clear()
            const requests = testService.requestCount()
            const field = openField()
            // Fifteen characters, one write, when Enter ends the edit.
            typeText("abcdefghij12345")
            compare(field.text, "abcdefghij12345")
            compare(testStore.keyringWrites(), 0)
            keyClick(Qt.Key_Return)
            compare(testStore.keyringWrites(), 1)
            compare(testStore.apiKey(), "abcdefghij12345")
            // The keyboard leaving an unchanged field writes nothing more.
            keyClick(Qt.Key_Tab)
            compare(testStore.keyringWrites(), 1)
            // A changed key, written when the sheet closes.
            mouseClick(field)
            typeText("xyz")
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            compare(testStore.keyringWrites(), 2)
            compare(testStore.apiKey(), "abcdefghij12345xyz")
            compare(toasts.count, 0)
            compare(Settings.keyringText, "")
            checksAnswered(requests, 2)
        }

        // No keyring: the key is kept for the session, said once in the window and beside
        // the field, never as a bus error; it never lands in the preference file.
        function test_noKeyring() {
            testStore.useCountingKeyring(false)
            toasts.clear()
            const requests = testService.requestCount()
            const field = openField()
            field.selectAll()
            typeText("session-key")
            keyClick(Qt.Key_Return)
            const words = "No keyring is available: the key is kept until quillby closes"
            tryCompare(sheet.view.apiKeyRow.keyringStatus, "text", words, 5000)
            tryCompare(toasts, "count", 1, 5000)
            compare(toasts.signalArguments[0][0], words)
            compare(testStore.apiKey(), "session-key")
            field.selectAll()
            typeText("other-key")
            keyClick(Qt.Key_Return)
            compare(testStore.keyringWrites(), 2)
            wait(200)
            compare(toasts.count, 1)
            compare(testStore.stored("apiKey"), "other-key")
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            checksAnswered(requests, 2)
        }

        function luminance(c) {
            const linear = v => v <= 0.03928 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
            return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b)
        }

        function contrast(a, b) {
            const [la, lb] = [luminance(a), luminance(b)]
            return (Math.max(la, lb) + 0.05) / (Math.min(la, lb) + 0.05)
        }

        // The colour drawn over most of the item's rectangle: the ground its words lie on.
        function groundOf(image, item) {
            const box = item.mapToItem(root, 0, 0, item.width, item.height)
            const counts = new Map()
            let best = null
            for (let y = Math.ceil(box.y); y < box.y + box.height; ++y) {
                for (let x = Math.ceil(box.x); x < box.x + box.width; ++x) {
                    const p = image.pixel(x, y)
                    const key = [p.r, p.g, p.b].map(v => Math.round(v * 255)).join()
                    const n = (counts.get(key) || 0) + 1
                    counts.set(key, n)
                    if (!best || n > best.n)
                        best = { n: n, colour: p }
                }
            }
            return best.colour
        }

        function test_wordsReadable_data() {
            return [ { tag: "light", appearance: "light" }, { tag: "dark", appearance: "dark" } ]
        }

        // What the key row says and its "Compress on this computer" button read as drawn, in
        // either theme and under the software renderer: words at 4.5:1 against the ground
        // they lie on, the button's ground set off from the sheet's. (After test_noKeyring,
        // which needs the process's first "no keyring" toast.)
        function test_wordsReadable(data) {
            Settings.appearance = data.appearance
            testStore.useCountingKeyring(false)
            sheet.offerLocal = true
            try {
                const field = openField()
                field.selectAll()
                typeText("session-key")
                keyClick(Qt.Key_Return)
                const status = sheet.view.apiKeyRow.keyringStatus
                tryVerify(() => status.text.length > 0, 5000)
                const button = findChild(sheet.view, "compressHereButton")
                verify(button.visible)
                waitForRendering(root)
                const image = grabImage(root)
                const words = contrast(status.color, groundOf(image, status))
                verify(words >= 4.5, "the keyring's words at " + words.toFixed(2) + ":1")
                const ground = groundOf(image, button.background)
                const set = contrast(ground, Theme.surface)
                verify(set >= 3, "the button's ground against the sheet at " + set.toFixed(2) + ":1")
                const label = contrast(button.contentItem.color, ground)
                verify(label >= 4.5, "the button's words at " + label.toFixed(2) + ":1")
            } finally {
                sheet.close()
                tryVerify(() => !sheet.visible, 5000)
                Settings.appearance = "system"
            }
        }
    }
}
