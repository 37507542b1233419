// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The style's tint of a hovered control (its ripple) under the software renderer, the tests'
// own: on the control, and nowhere else (it was drawn at the window's top-left corner).
Rectangle {
    id: root
    width: 400
    height: 300
    color: "#ffffff"

    // As the window has it.
    SoftwareRipples {
        window: root.Window.window
    }

    FlatButton {
        id: flat
        x: 200
        y: 200
        text: "Show in folder"
    }
    CheckBox {
        id: check
        x: 60
        y: 120
        text: "Keep file dates"
    }

    LinkButton {
        id: link
        x: 60
        y: 30
        text: "Get your API key"
    }

    Component {
        id: laterButton
        FlatButton {
            x: 220
            y: 60
            text: "Retry"
        }
    }

    TestCase {
        name: "Ripples"
        when: windowShown

        // A link's underline as the screen shows it: a dark line nearly as long as its text,
        // under it, before, while and after the pointer is over the link.
        function test_linkUnderlineShown() {
            link.hoverEnabled = true
            const line = () => {
                const run = testDesktop.longestDarkRunShown(link, 0, link.height / 2, link.width, link.height / 2 - 6)
                // Nothing dark at all, not even the words: on a busy machine the window's store
                // may not hold a frame of the link yet. A change under everything redraws it whole,
                // which a lost line survives (its words are there, its line is not).
                if (run === 0)
                    root.color = Qt.colorEqual(root.color, "#ffffff") ? "#fefefe" : "#ffffff"
                return run
            }
            const text = link.contentItem.implicitWidth
            // The first frames reach the screen in their own time on a busy machine.
            tryVerify(() => line() > text * 0.9, 5000, "before: " + line() + " of " + text)
            mouseMove(link, link.width / 2, link.height / 2)
            tryVerify(() => link.hovered, 2000)
            wait(400)
            tryVerify(() => line() > text * 0.9, 3000, "hovered: " + line() + " of " + text)
            mouseMove(root, 390, 290)
            tryVerify(() => !link.hovered, 2000)
            wait(400)
            tryVerify(() => line() > text * 0.9, 3000, "after: " + line() + " of " + text)
        }

        function white(pixel) {
            return pixel.r > 0.99 && pixel.g > 0.99 && pixel.b > 0.99
        }

        function test_hoverTint_data() {
            return [{ tag: "flat button", control: flat, tinted: Qt.point(3, flat.height / 2) },
                    { tag: "check box", control: check, tinted: null },
                    // Made once the window is shown, as a row's buttons and a chooser's are.
                    { tag: "made later", make: laterButton, tinted: Qt.point(3, 24) }]
        }

        function test_hoverTint(data) {
            if (data.make) {
                data.control = createTemporaryObject(data.make, root)
                waitForRendering(root)
            }
            // Hover is off where no mouse is known, as on the tests' platform.
            data.control.hoverEnabled = true
            mouseMove(data.control, data.control.width / 2, data.control.height / 2)
            tryVerify(() => data.control.hovered, 2000)
            // The tint fades in.
            wait(400)
            waitForRendering(root)
            const image = grabImage(root)
            for (const corner of [Qt.point(2, 2), Qt.point(20, 10), Qt.point(10, 20)])
                verify(white(image.pixel(corner.x, corner.y)), "tint at " + corner)
            if (data.tinted)
                verify(!white(image.pixel(data.control.x + data.tinted.x, data.control.y + data.tinted.y)),
                       "no tint on the control")
            mouseMove(root, 390, 290)
            tryVerify(() => !data.control.hovered, 2000)
        }
    }
}
