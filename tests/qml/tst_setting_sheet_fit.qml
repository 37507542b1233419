// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The sheet fits: at 600, 900 and 1280 units wide, in English and in German (the longest
// words), every label stays in its cell, uncut, and every control and button inside the
// sheet, clear of the labels; below the widest label's room the labels go above their controls.
Item {
    id: root
    width: 900
    height: 2000

    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)

    TestCase {
        name: "SettingSheetFit"
        when: windowShown

        function cleanup() {
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            testLanguage.reset()
        }

        function box(item) {
            return item.mapToItem(root, 0, 0, item.width, item.height)
        }

        // A control (its insides, shadows included, are the style's), told by its content item.
        function isControl(item) {
            return item.contentItem !== undefined && item.background !== undefined
        }

        // Every item shown under the row's controls that has a size of its own.
        function shownUnder(item, found) {
            for (let i = 0; i < item.children.length; ++i) {
                const child = item.children[i]
                if (!child.visible || child.width <= 0 || child.height <= 0)
                    continue
                found.push(child)
                // A control's insides are its own business; a group's children are not.
                if (!isControl(child) && child.cursorPosition === undefined)
                    shownUnder(child, found)
            }
            return found
        }

        function test_fits_data() {
            const rows = []
            for (const locale of ["en_US", "de_DE"])
                for (const width of [600, 900, 1280])
                    rows.push({ tag: locale + " " + width, locale: locale, width: width })
            return rows
        }

        function test_fits(data) {
            if (data.locale !== "en_US")
                verify(testLanguage.use(data.locale))
            root.width = data.width
            // Every optional control shown: the suffix, the background, the sides, the level.
            Settings.outputMode = "nextToOriginal"
            Settings.convert = "jpeg"
            Settings.resize = "fit:300x200"
            Settings.quality = "55"
            Settings.engine = "tinypng"
            sheet.offerLocal = true
            sheet.open()
            tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
            const view = sheet.view
            waitForItemPolished(view)
            wait(50)
            compare(view.width, data.width)
            const grid = box(findChild(view, "settingsGrid"))
            verify(grid.x >= 0 && grid.x + grid.width <= data.width)
            for (let r = 0; r < view.rows.length; ++r) {
                const row = view.rows[r]
                const label = row.labelItem
                const labelBox = box(label)
                const name = row.setting
                verify(label.text.length > 0, name + " has no label")
                // In its cell, and its words in it: wrapped if need be, never cut.
                verify(labelBox.x >= grid.x - 0.5 && labelBox.x + labelBox.width <= grid.x + grid.width + 0.5,
                       name + "'s label leaves the sheet: " + JSON.stringify(labelBox))
                verify(label.contentWidth <= label.width + 0.5, name + "'s label is cut: " + label.text)
                verify(label.contentHeight <= label.height + 0.5, name + "'s label is cut: " + label.text)
                if (!view.stacked)
                    verify(label.width <= view.labelWidth + 0.5)
                for (const item of shownUnder(row.line, []).concat(shownUnder(row.note.parent, []))) {
                    const b = box(item)
                    const what = name + ": " + (item.objectName || item.text || item)
                    verify(b.x >= grid.x - 0.5 && b.x + b.width <= grid.x + grid.width + 0.5,
                           what + " leaves the sheet: " + JSON.stringify(b) + " in " + JSON.stringify(grid))
                    // Clear of the label, beside it or under it.
                    const overlaps = b.x < labelBox.x + labelBox.width && labelBox.x < b.x + b.width
                                     && b.y < labelBox.y + labelBox.height && labelBox.y < b.y + b.height
                    verify(!overlaps, what + " lies over the label")
                    // A button's words fit in it.
                    if (isControl(item) && item.checkable !== undefined)
                        verify(item.implicitWidth <= item.width + 0.5, what + "'s words are cut")
                }
            }
            // The key row says what "Compress on this computer" means, in the sheet too.
            const button = findChild(view, "compressHereButton")
            verify(button.visible)
            const b = box(button)
            verify(b.x + b.width <= grid.x + grid.width + 0.5)
            verify(findChild(view, "compressHereText").text.length > 20)
            // TinyPNG: the sheet says the preset does not apply.
            verify(findChild(view, "qualityNote").visible)
            // The labels go above their controls only where beside them leaves too little room.
            compare(view.stacked, view.formWidth - view.labelWidth - 16 < 340)
            if (data.width >= 900)
                verify(!view.stacked)
            Settings.outputMode = "outputFolder"
            Settings.convert = "keep"
            Settings.resize = "off"
            Settings.quality = "balanced"
            Settings.engine = "auto"
        }

        // In a window too short for it, the sheet scrolls by wheel and by keys, and says that
        // more follows until its end shows.
        function test_scrollsAndSaysMoreFollows() {
            root.width = 900
            root.height = 600
            try {
                sheet.open()
                tryVerify(() => sheet.opened && sheet.view && sheet.view.filled, 5000)
                const scroller = findChild(sheet, "sheetScroller")
                const hint = findChild(sheet, "moreBelowHint")
                compare(scroller.contentY, 0)
                verify(hint.visible)
                mouseWheel(scroller, scroller.width / 2, scroller.height / 2, 0, -240)
                tryVerify(() => scroller.contentY > 0, 3000, "the wheel does not scroll the sheet")
                const afterWheel = scroller.contentY
                sheet.contentItem.forceActiveFocus()
                keyClick(Qt.Key_PageDown)
                verify(scroller.contentY > afterWheel)
                keyClick(Qt.Key_End, Qt.ControlModifier)
                fuzzyCompare(scroller.contentY, scroller.contentHeight - scroller.height, 1)
                verify(!hint.visible)
                keyClick(Qt.Key_Home, Qt.ControlModifier)
                compare(scroller.contentY, 0)
                verify(hint.visible)
            } finally {
                root.height = 2000
            }
        }
    }
}
