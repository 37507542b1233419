// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// Toasts: look, timeline, the stack of toasts shown together, repeats, what screen readers
// hear, and that they never take input.
Item {
    id: root
    width: 900
    // Tall enough for the whole settings sheet with a dimmed strip above it.
    height: 1300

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

        function textsShown() {
            return toastLayer.toasts.map(t => labelOf(t).text)
        }

        // The toast's box in window coordinates.
        function boxOf(toast) {
            return toast.mapToItem(root, 0, 0, toast.width, toast.height)
        }

        // Where the middle of the whole stack is, in window coordinates.
        function stackMiddle() {
            const shown = toastLayer.toasts
            const top = boxOf(shown[0])
            const bottom = boxOf(shown[shown.length - 1])
            return (top.y + bottom.y + bottom.height) / 2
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

            // The light look.
            compare(toast.color, Qt.color("#dd000000"))
            compare(toast.radius, 10)
            // 15 between the box edge and the text on every side.
            compare(label.x, 15)
            compare(label.y, 15)
            compare(toast.width, label.width + 30)
            compare(toast.height, label.height + 30)
            // Alone, it is centred at once, at least 50 from every edge of the window.
            const box = boxOf(toast)
            fuzzyCompare(box.x + box.width / 2, root.width / 2, 1)
            fuzzyCompare(box.y + box.height / 2, root.height / 2, 1)
            verify(box.x >= 50 && box.x + box.width <= root.width - 50, "x " + box.x + " w " + box.width)
            verify(box.y >= 50 && box.y + box.height <= root.height - 50)

            // An alert to screen readers, saying the text.
            compare(toast.Accessible.role, Accessible.AlertMessage)
            compare(toast.Accessible.name, data.text)

            tryCompare(toast, "opacity", 1, 2000)
        }

        function test_tallTextStaysInsideTheMargin() {
            Toaster.toastMessage(Array.from({ length: 80 }, (_, i) => "line " + i).join("\n"))
            const box = boxOf(toastLayer.toasts[0])
            compare(box.y, 50)
            compare(box.height, root.height - 100)
        }

        // Toasts shown together lie one under the other, the newest at the bottom, never on
        // each other, each centred across the window and the whole stack centred down it.
        function test_shownTogetherStack_data() {
            return [
                { tag: "two short", texts: ["first", "second"], lines: [1, 1] },
                { tag: "a long one wraps within the window", texts: ["Cancel Pick files", "invalid image file ".repeat(12)],
                  lines: [1, 2] },
                { tag: "three, one of two lines",
                  texts: ["Monthly limit reached", "Can't enter text, please choose a folder \n or use default", "Added 12 images from 1 folder"],
                  lines: [1, 2, 1] },
            ]
        }

        function test_shownTogetherStack(data) {
            for (const text of data.texts)
                Toaster.toastMessage(text)
            compare(textsShown(), data.texts)

            const check = () => {
                const shown = toastLayer.toasts
                for (let i = 0; i < shown.length; ++i) {
                    const box = boxOf(shown[i])
                    fuzzyCompare(box.x + box.width / 2, root.width / 2, 1)
                    verify(box.x >= 50 && box.x + box.width <= root.width - 50, data.texts[i] + " leaves the margin")
                    if (i > 0) {
                        const above = boxOf(shown[i - 1])
                        verify(box.y >= above.y + above.height + 1,
                               "toast " + i + " at " + box.y + " overlaps the one above, ending at " + (above.y + above.height))
                    }
                }
            }
            // Apart while the stack moves to make room, and once it has settled in the middle.
            check()
            tryVerify(() => Math.abs(stackMiddle() - root.height / 2) < 1, 2000, "the stack is not centred")
            check()
            compare(toastLayer.toasts.map(t => Math.min(labelOf(t).lineCount, 2)), data.lines)
        }

        // A new toast never dismisses an older one; each ends on its own timer, and the rest
        // of the stack moves smoothly into the room it leaves.
        function test_eachEndsOnItsOwn() {
            Toaster.toastMessage("first")
            const first = toastLayer.toasts[0]
            tryCompare(first, "opacity", 1, 2000)
            Toaster.toastMessage("second")
            const second = toastLayer.toasts[1]
            compare(textsShown(), ["first", "second"])
            compare(first.opacity, 1)
            tryVerify(() => Math.abs(stackMiddle() - root.height / 2) < 1, 2000)

            const startY = boxOf(second).y
            const seen = []
            const record = () => seen.push(boxOf(second).y)
            second.yChanged.connect(record)

            // The first, which came first, ends first; the second stays and takes the middle.
            tryVerify(() => toastLayer.toasts.length === 1, 4000)
            compare(textsShown(), ["second"])
            verify(second.opacity > 0)
            // Kept a while longer, to watch it move.
            Toaster.toastMessage("second")
            const endY = root.height / 2 - second.height / 2
            tryVerify(() => Math.abs(boxOf(second).y - endY) < 1, 2000)
            second.yChanged.disconnect(record)
            verify(seen.some(y => y < startY - 1 && y > endY + 1), "moved in one jump: " + seen)

            tryVerify(() => toastLayer.toasts.length === 0, 4000)
        }

        // The same text while it shows is one toast with a count; other texts keep their own.
        function test_repeatShownOnceWithCount_data() {
            return [
                { tag: "thrice", texts: ["invalid image file", "invalid image file", "invalid image file"],
                  shown: ["invalid image file (3)"] },
                { tag: "another between", texts: ["invalid image file", "Cancel Pick files", "invalid image file"],
                  shown: ["invalid image file (2)", "Cancel Pick files"] },
                { tag: "each text its own count", texts: ["a", "b", "a", "b", "b"], shown: ["a (2)", "b (3)"] },
            ]
        }

        function test_repeatShownOnceWithCount(data) {
            for (const text of data.texts)
                Toaster.toastMessage(text)
            compare(textsShown(), data.shown)
            compare(toastLayer.toasts.map(t => t.Accessible.name), data.shown)
        }

        // A repeat starts its toast's time over: one that came later now ends first, and one
        // already fading comes back.
        function test_repeatRestartsItsTimer() {
            Toaster.toastMessage("invalid image file")
            const repeated = toastLayer.toasts[0]
            tryCompare(repeated, "opacity", 1, 2000)
            Toaster.toastMessage("Cancel Pick files")
            tryCompare(toastLayer.toasts[1], "opacity", 1, 2000)

            Toaster.toastMessage("invalid image file")
            tryVerify(() => toastLayer.toasts.length === 1, 4000)
            compare(textsShown(), ["invalid image file (2)"])

            tryVerify(() => repeated.opacity < 1, 4000, "never faded")
            Toaster.toastMessage("invalid image file")
            compare(labelOf(repeated).text, "invalid image file (3)")
            tryCompare(repeated, "opacity", 1, 2000)

            // Once it has ended, the same text is a new toast again.
            tryVerify(() => toastLayer.toasts.length === 0, 4000)
            Toaster.toastMessage("invalid image file")
            compare(textsShown(), ["invalid image file"])
        }

        // Screen readers are told of a toast when it appears: Qt Quick reports an accessible
        // item that turns visible, so each toast enters the window hidden, then shows as an
        // alert with its text.
        function test_announcedWhenShown() {
            const entered = []
            const record = () => {
                const newest = toastLayer.host.children[toastLayer.host.children.length - 1]
                if (newest.objectName === "toast" && entered.indexOf(newest) < 0)
                    entered.push({ toast: newest, visible: newest.visible })
            }
            toastLayer.host.childrenChanged.connect(record)
            Toaster.toastMessage("first")
            Toaster.toastMessage("second")
            toastLayer.host.childrenChanged.disconnect(record)

            compare(entered.map(e => e.visible), [false, false])
            compare(entered.map(e => e.toast), toastLayer.toasts)
            for (const toast of toastLayer.toasts) {
                verify(toast.visible)
                compare(toast.Accessible.role, Accessible.AlertMessage)
            }
            compare(toastLayer.toasts.map(t => t.Accessible.name), ["first", "second"])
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
            const box = boxOf(toast)
            verify(box.y + box.height > sheet.y, "the toast does not overlap the sheet")

            // A row of the sheet between its two lines of controls: plain blue-grey, and inside
            // the toast's left padding, so no text of either is drawn there.
            const y = sheet.y + 62
            const image = grabImage(root)
            const beside = image.pixel(box.x - 10, y)
            fuzzyCompare(beside.r, 0x60 / 255, 0.02)
            fuzzyCompare(beside.g, 0x7d / 255, 0.02)
            fuzzyCompare(beside.b, 0x8b / 255, 0.02)
            const under = image.pixel(box.x + 7, y)
            verify(under.r < 0.1 && under.g < 0.1 && under.b < 0.1,
                   "the sheet covers the toast: " + under)

            // A click on the toast reaches the dimmed window beneath it, which closes the sheet.
            verify(box.y < sheet.y - 10, "the toast does not reach over the dimmed strip")
            mouseClick(root, root.width / 2, (box.y + sheet.y) / 2)
            tryVerify(() => !sheet.visible, 5000)
            verify(toastLayer.toasts.indexOf(toast) >= 0)
        }
    }
}
