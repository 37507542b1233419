import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// Toasts: look, timeline, stacking, and that they never take input.
Item {
    id: root
    width: 900
    height: 600

    // What lies beneath the toasts: counts clicks and sees hovers.
    MouseArea {
        id: beneath
        anchors.fill: parent
        hoverEnabled: true
        property int clicks: 0
        onClicked: ++clicks
    }

    // Loaded by address: the runner finds the module's C++ types but not its QML files.
    readonly property Item toastLayer: Qt.createComponent("qrc:/Quillby/ToastLayer.qml").createObject(root)
    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)

    TestCase {
        name: "Toast"
        when: windowShown

        function cleanup() {
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            // Each test starts with no toast left from the one before.
            tryVerify(() => toastLayer.toasts.length === 0, 5000)
        }

        function labelOf(toast) {
            for (let i = 0; i < toast.children.length; ++i)
                if (toast.children[i].lineCount !== undefined)
                    return toast.children[i]
            return null
        }

        function test_layerCoversWindowAboveEverything() {
            compare(toastLayer.host.parent, root.Overlay.overlay)
            compare(toastLayer.host.width, root.width)
            compare(toastLayer.host.height, root.height)
        }

        function test_looksAndEntersInvisible_data() {
            return [
                { tag: "one line", text: "Cancel Pick files", lines: 1, hugs: true },
                { tag: "line break kept", text: "Can't enter text, please choose a folder \n or use default", lines: 2, hugs: true },
                { tag: "long text wraps inside the margin", text: "invalid image file ".repeat(12), lines: 2, hugs: false },
                { tag: "markup shown as text", text: "<b>not bold</b>", lines: 1, hugs: true },
            ]
        }

        function test_looksAndEntersInvisible(data) {
            Toaster.toastMessage(data.text)
            compare(toastLayer.toasts.length, 1)
            const toast = toastLayer.toasts[0]
            // Entered, not yet faded in.
            compare(toast.opacity, 0)

            const label = labelOf(toast)
            compare(label.text, data.text)
            compare(label.textFormat, Text.PlainText)
            compare(label.color, Qt.color("#ffffff"))
            compare(label.font.pixelSize, 15)
            compare(label.font.weight, Font.Normal)
            compare(label.horizontalAlignment, Text.AlignHCenter)
            if (data.lines === 1)
                compare(label.lineCount, 1)
            else
                verify(label.lineCount >= data.lines, "lines: " + label.lineCount)

            // The box is as wide as the text needs (a trailing space aside), up to the margins.
            if (data.hugs)
                verify(label.width - label.contentWidth < 8, label.width + " for " + label.contentWidth)

            compare(toast.color, Qt.color("#dd000000"))
            compare(toast.radius, 10)
            // 15 between the box edge and the text on every side.
            compare(label.x, 15)
            compare(label.y, 15)
            compare(toast.width, label.width + 30)
            compare(toast.height, label.height + 30)
            // Centred, at least 50 from every edge of the window.
            fuzzyCompare(toast.x + toast.width / 2, root.width / 2, 0.5)
            fuzzyCompare(toast.y + toast.height / 2, root.height / 2, 0.5)
            verify(toast.x >= 50 && toast.x + toast.width <= root.width - 50, "x " + toast.x + " w " + toast.width)
            verify(toast.y >= 50 && toast.y + toast.height <= root.height - 50)

            tryCompare(toast, "opacity", 1, 2000)
        }

        function test_tallTextStaysInsideTheMargin() {
            Toaster.toastMessage(Array.from({ length: 80 }, (_, i) => "line " + i).join("\n"))
            const toast = toastLayer.toasts[0]
            compare(toast.y, 50)
            compare(toast.height, root.height - 100)
        }

        function test_stackedToastsEndOnTheirOwnTimers() {
            const started = Date.now()
            Toaster.toastMessage("first")
            wait(400)
            Toaster.toastMessage("second")
            wait(400)
            Toaster.toastMessage("third")

            // In creation order, which is drawing order: the newest lies on top.
            compare(toastLayer.toasts.map(t => labelOf(t).text), ["first", "second", "third"])
            for (const toast of toastLayer.toasts) {
                compare(toast.z, 0)
                fuzzyCompare(toast.x, (root.width - toast.width) / 2, 1)
            }
            const shown = toastLayer.toasts

            // A new toast never dismisses an older one; the first is fully shown meanwhile.
            wait(600)
            if (Date.now() - started < 2000) {
                compare(toastLayer.toasts.length, 3)
                compare(shown[0].opacity, 1)
            }

            // Each ends on its own timer, oldest first.
            tryVerify(() => toastLayer.toasts.length === 2, 4000)
            compare(labelOf(toastLayer.toasts[0]).text, "second")
            const firstGone = Date.now()
            verify(firstGone - started >= 2000, "first removed after " + (firstGone - started) + " ms")
            tryVerify(() => toastLayer.toasts.length === 1, 4000)
            compare(labelOf(toastLayer.toasts[0]).text, "third")
            tryVerify(() => toastLayer.toasts.length === 0, 4000)
        }

        function test_fadesInAndOut() {
            Toaster.toastMessage("fading")
            const toast = toastLayer.toasts[0]
            const seen = []
            toast.opacityChanged.connect(() => seen.push(toast.opacity))
            tryVerify(() => toastLayer.toasts.length === 0, 4000)
            // Both fades pass through in-between values: up to 1, then back down to 0.
            const top = seen.indexOf(1)
            verify(top > 0, "never fully shown: " + seen)
            verify(seen.slice(0, top).some(o => o > 0 && o < 1), "no fade in: " + seen)
            verify(seen.slice(top).some(o => o > 0 && o < 1), "no fade out: " + seen)
            compare(seen[seen.length - 1], 0)
        }

        function test_clicksAndHoverGoThrough() {
            Toaster.toastMessage("you can click through me")
            const toast = toastLayer.toasts[0]
            tryCompare(toast, "opacity", 1, 2000)
            const clicksBefore = beneath.clicks
            mouseMove(root, root.width / 2, root.height / 2)
            verify(beneath.containsMouse)
            mouseClick(root, root.width / 2, root.height / 2)
            compare(beneath.clicks, clicksBefore + 1)
        }

        function test_aboveTheOpenSheet() {
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            // Tall enough to reach down over the sheet (it stops 50 above the window's bottom).
            Toaster.toastMessage(Array.from({ length: 80 }, (_, i) => "line " + i).join("\n"))
            const toast = toastLayer.toasts[0]
            tryCompare(toast, "opacity", 1, 2000)
            verify(toast.y + toast.height > sheet.y, "the toast does not overlap the sheet")

            // A row of the sheet between its two lines of controls: plain blue-grey, and inside
            // the toast's left padding, so no text of either is drawn there.
            const y = sheet.y + 62
            const image = grabImage(root)
            const beside = image.pixel(toast.x - 10, y)
            fuzzyCompare(beside.r, 0x60 / 255, 0.02)
            fuzzyCompare(beside.g, 0x7d / 255, 0.02)
            fuzzyCompare(beside.b, 0x8b / 255, 0.02)
            const under = image.pixel(toast.x + 7, y)
            verify(under.r < 0.1 && under.g < 0.1 && under.b < 0.1,
                   "the sheet covers the toast: " + under)

            // A click on the toast reaches the dimmed window beneath it, which closes the sheet.
            mouseClick(root, root.width / 2, root.height / 2 - 100)
            tryVerify(() => !sheet.visible, 5000)
            verify(toastLayer.toasts.indexOf(toast) >= 0)
        }
    }

}
