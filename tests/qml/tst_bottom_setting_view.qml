// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import Quillby

// The settings sheet and its content, against the real settings store (a private data
// folder for the preferences, the session's Secret Service for the API key).
Item {
    id: root
    width: 900
    // Tall enough for the whole sheet, unscrolled.
    height: 1500

    // The window under the sheet: a press on the dimmed area must not reach it.
    MouseArea {
        id: under
        anchors.fill: parent
        property int presses: 0
        onPressed: ++presses
    }

    // Puts text on the clipboard the way a user's copy would.
    TextInput { id: clipboardSource; opacity: 0 }

    // Loaded by address: the runner finds the module's C++ types but not its QML files.
    readonly property var sheet: Qt.createComponent("qrc:/Quillby/SettingSheet.qml").createObject(root)
    readonly property Item toastLayer: Qt.createComponent("qrc:/Quillby/ToastLayer.qml").createObject(root)

    // A window's controller: it follows the stored parallel transfers setting.
    TinyImageInfoController { id: controller }
    Component { id: controllerComponent; TinyImageInfoController {} }

    SignalSpy { id: toastSpy; target: Toaster; signalName: "toastRequested" }
    SignalSpy { id: openedSpy; target: HostActions; signalName: "opened" }

    TestCase {
        name: "BottomSettingView"
        when: windowShown

        // The key the session held before this file ran, put back at the end.
        property var keyBefore: null

        // What the settings store holds now.
        function storedApiKey() { return testStore.apiKey() }
        function storedSavePath() { return testStore.savePath() }
        function storedParallelTransfers() { return testStore.parallelTransfers() }
        function storedOutputMode() { return testStore.outputMode() }
        function storedOutputSuffix() { return testStore.outputSuffix() }
        function storedAppearance() { return testStore.appearance() }

        function openSheet() {
            sheet.open()
            tryVerify(() => sheet.opened, 5000)
            verify(sheet.view)
            tryVerify(() => sheet.view.filled, 5000, "the sheet was not filled from the store")
            return sheet.view
        }

        function closeSheet() {
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
        }

        // The hint of an outlined field: the item showing its placeholder text.
        function hintShown(field) {
            for (let i = 0; i < field.children.length; ++i) {
                const child = field.children[i]
                if (child.text === field.placeholderText)
                    return child.visible && child.opacity > 0
            }
            fail("no hint item in " + field)
        }

        function initTestCase() {
            HostActions.launchEnabled = false
            keyBefore = storedApiKey()
        }

        function cleanupTestCase() {
            if (keyBefore !== null)
                Settings.apiKey = keyBefore
        }

        function init() {
            toastSpy.clear()
            openedSpy.clear()
        }

        function cleanup() {
            if (sheet.visible)
                closeSheet()
            tryVerify(() => toastLayer.toasts.length === 0, 5000)
        }

        // Runs first (test functions run in name order): this process's preference folder is
        // still empty, so no output folder is stored.
        function test_0_nothingStoredYet() {
            compare(storedSavePath(), null)
            const view = openSheet()
            compare(view.outputPathField.text, "")
            verify(hintShown(view.outputPathField))
            // No count stored: the controller's default, Automatic.
            compare(view.parallelTransfersBox.value, 0)
            compare(view.parallelTransfersBox.displayText, "Automatic")
            compare(controller.parallelTransfers, 0)
            // Quality at its default, no size limit.
            compare(view.qualityRow.presetBox.currentValue, "balanced")
            compare(view.qualityRow.presetBox.displayText, "Balanced")
            verify(!view.qualityRow.levelBox.visible)
            compare(view.sizeLimitRow.field.text, "")
            // Outputs go to the output folder; the suffix waits, hidden, at its default.
            compare(view.outputModeBox.currentValue, "outputFolder")
            compare(view.outputModeBox.displayText, "Output folder")
            verify(!view.outputSuffixField.visible)
            compare(view.outputSuffixField.text, ".min")
            // The desktop decides the appearance; with no portal on the test bus, light.
            compare(view.appearanceBox.currentValue, "system")
            compare(view.appearanceBox.displayText, "System")
            verify(!Theme.dark)
            // Opening and filling the sheet writes nothing.
            compare(storedSavePath(), null)
            compare(storedApiKey(), keyBefore)
            compare(storedAppearance(), null)
        }

        // The grid: a title and a close button above it; each label in the label column,
        // ending where the column ends, beside its control; the sheet on the window's bottom
        // edge, its own colour. (The fit at narrow widths and in German: tst_setting_sheet_fit.)
        function test_layout() {
            const view = openSheet()
            compare(view.width, root.width)
            compare(findChild(sheet, "sheetTitle").text, "Settings")
            verify(findChild(sheet, "sheetCloseButton").visible)
            compare(view.color, Qt.color("#607d8b"))
            // The whole content fits this window: no hint that more follows.
            compare(sheet.height, findChild(sheet, "sheetHeader").height + view.height)
            verify(!findChild(sheet, "moreBelowHint").visible)
            fuzzyCompare(sheet.y, root.height - sheet.height, 1)
            verify(!view.stacked)

            const rows = [
                { control: view.apiKeyField, label: "API Key:" },
                { control: view.outputPathField, label: "Output Path:" },
                { control: view.outputModeBox, label: "Save outputs:" },
                { control: view.convertBox, label: "Convert to:" },
                { control: view.resizeBox, label: "Resize:" },
                { control: view.engineBox, label: "Compress with:" },
                { control: view.qualityRow.presetBox, label: "Quality:" },
                { control: view.sizeLimitRow.field, label: "Size limit:" },
                { control: view.parallelTransfersBox, label: "Parallel transfers:" },
                { control: view.appearanceBox, label: "Appearance:" },
            ]
            const controlX = view.apiKeyField.mapToItem(view, 0, 0).x
            const labelEnd = controlX - 16
            for (const row of rows) {
                const box = row.control.mapToItem(view, 0, 0, row.control.width, row.control.height)
                fuzzyCompare(box.x, controlX, 1)
                compare(box.height, 50)
                let rowItem = row.control
                while (rowItem.labelItem === undefined)
                    rowItem = rowItem.parent
                const label = rowItem.labelItem
                compare(label.text, row.label)
                const labelBox = label.mapToItem(view, 0, 0, label.width, label.height)
                fuzzyCompare(labelBox.x + labelBox.width, labelEnd, 1)
                verify(label.contentWidth <= label.width + 0.5, row.label + " is cut")
                // Beside its control, centred on its first line.
                fuzzyCompare(labelBox.y + labelBox.height / 2, box.y + 25, 2)
            }
            compare(view.apiKeyField.placeholderText, "paste your tinyPng api key in here")
            compare(view.outputPathField.placeholderText, "choose your output path")
            for (const button of [view.getApiKeyButton, view.chooseButton]) {
                verify(button.flat)
                const underline = findChild(button, "linkUnderline")
                verify(underline.visible)
                fuzzyCompare(underline.width, button.contentItem.implicitWidth, 1)
                compare(button.font.capitalization, Font.MixedCase)
            }
            // The suffix, when shown, follows the mode on its row.
            view.outputModeBox.currentIndex = view.outputModeBox.indexOfValue("nextToOriginal")
            verify(view.outputSuffixField.visible)
            tryVerify(() => view.outputSuffixField.mapToItem(view, 0, 0).x > controlX + view.outputModeBox.width)
            const suffixBox = view.outputSuffixField.mapToItem(view, 0, 0, view.outputSuffixField.width, 50)
            fuzzyCompare(suffixBox.y, view.outputModeBox.mapToItem(view, 0, 0).y, 1)
            compare(view.parallelTransfersBox.from, 0)
            compare(view.parallelTransfersBox.to, 32)
        }

        function test_filledFromStore_data() {
            return [
                { tag: "values", savePath: "/home/me/Downloads/quillbyOutput", apiKey: "abc123XYZ" },
                { tag: "empty texts show the hints", savePath: "", apiKey: "" },
                { tag: "spaces kept", savePath: "/tmp/my output ", apiKey: " key with spaces " },
            ]
        }

        function test_filledFromStore(data) {
            Settings.savePath = data.savePath
            Settings.apiKey = data.apiKey
            const view = openSheet()
            compare(view.outputPathField.text, data.savePath)
            compare(view.apiKeyField.text, data.apiKey)
            // The key is shown masked, one "•" per character.
            compare(view.apiKeyField.displayText, "•".repeat(data.apiKey.length))
            compare(hintShown(view.outputPathField), data.savePath === "")
            compare(hintShown(view.apiKeyField), data.apiKey === "")
        }

        // Once typing pauses, the service is asked about the key and the answer shows beside
        // the field; a further edit clears it until its own check. (The local service takes
        // an empty upload, which tells nothing of the key.)
        function test_typedKeyIsChecked() {
            Settings.apiKey = ""
            const view = openSheet()
            const status = view.apiKeyRow.keyStatus
            mouseClick(view.apiKeyField)
            keyClick(Qt.Key_K)
            keyClick(Qt.Key_2)
            // Typing asks nothing.
            wait(1000)
            compare(status.text, "")
            keyClick(Qt.Key_Return)
            tryCompare(status, "text", "Not checked: TinyPNG gave no clear answer. It is checked again with the first upload.", 10000)
            compare(storedApiKey(), "k2")
        }

        // The key is stored when its editing ends: Enter, the keyboard leaving the field, the
        // sheet closing; never per keystroke. (How many times the keyring is asked:
        // tst_sheet_key.)
        function test_keyStoredWhenEditingEnds() {
            Settings.apiKey = ""
            let view = openSheet()
            const field = view.apiKeyField
            mouseClick(field)
            verify(field.activeFocus)
            for (const [key, expected] of [[Qt.Key_A, "a"], [Qt.Key_B, "ab"], [Qt.Key_Space, "ab "], [Qt.Key_7, "ab 7"]]) {
                keyClick(key)
                compare(field.text, expected)
                compare(storedApiKey(), "")
            }
            keyClick(Qt.Key_Return)
            compare(storedApiKey(), "ab 7")
            keyClick(Qt.Key_Backspace)
            compare(storedApiKey(), "ab 7")
            // Tab takes the keyboard elsewhere.
            keyClick(Qt.Key_Tab)
            verify(!field.activeFocus)
            compare(storedApiKey(), "ab ")

            // A pasted key is stored exactly as pasted, spaces, tab and line break included,
            // when the sheet closes.
            mouseClick(field)
            const pasted = "  pasted key\twith\nline break "
            clipboardSource.text = pasted
            clipboardSource.selectAll()
            clipboardSource.copy()
            field.selectAll()
            keySequence(StandardKey.Paste)
            compare(field.text, pasted)
            compare(storedApiKey(), "ab ")
            closeSheet()
            compare(storedApiKey(), pasted)

            // Clearing stores empty text, not nothing.
            view = openSheet()
            compare(view.apiKeyField.text, pasted)
            mouseClick(view.apiKeyField)
            view.apiKeyField.selectAll()
            keyClick(Qt.Key_Delete)
            keyClick(Qt.Key_Return)
            compare(storedApiKey(), "")
        }

        // The spin box shows the stored count; a change by the user is stored and reaches
        // the controller at once; the next sheet shows it.
        function test_parallelTransfers_data() {
            return [
                { tag: "up", stored: 5, expected: 6, change: spin => mouseClick(spin.up.indicator) },
                { tag: "down", stored: 5, expected: 4, change: spin => mouseClick(spin.down.indicator) },
                { tag: "down to the lowest", stored: 2, expected: 1, change: spin => mouseClick(spin.down.indicator) },
                { tag: "down to automatic", stored: 1, expected: 0, change: spin => mouseClick(spin.down.indicator) },
                { tag: "up from automatic", stored: 0, expected: 1, change: spin => mouseClick(spin.up.indicator) },
                { tag: "typed automatic", stored: 5, expected: 0,
                  change: spin => { mouseClick(spin.contentItem); spin.contentItem.selectAll(); keyClick(Qt.Key_A); keyClick(Qt.Key_Return) } },
                { tag: "up to the highest", stored: 31, expected: 32, change: spin => mouseClick(spin.up.indicator) },
                { tag: "arrow key", stored: 12, expected: 13,
                  change: spin => { mouseClick(spin.contentItem); keyClick(Qt.Key_Up) } },
                { tag: "typed", stored: 5, expected: 17,
                  change: spin => { mouseClick(spin.contentItem); spin.contentItem.selectAll(); keyClick(Qt.Key_1); keyClick(Qt.Key_7); keyClick(Qt.Key_Return) } },
            ]
        }

        function test_parallelTransfers(data) {
            Settings.parallelTransfers = data.stored
            compare(controller.parallelTransfers, data.stored)
            const spin = openSheet().parallelTransfersBox
            compare(spin.value, data.stored)
            compare(spin.displayText, data.stored === 0 ? "Automatic" : String(data.stored))

            data.change(spin)
            compare(spin.value, data.expected)
            compare(storedParallelTransfers(), data.expected)
            compare(controller.parallelTransfers, data.expected)

            closeSheet()
            compare(openSheet().parallelTransfersBox.value, data.expected)
        }

        // The mode shown is the stored one; picking another with the mouse stores it, shows
        // the suffix only beside the originals, and the next sheet shows it.
        function test_outputMode_data() {
            return [
                { tag: "to next to the originals", stored: "outputFolder", pick: 2, expected: "nextToOriginal",
                  text: "Next to the originals" },
                { tag: "to keeping sub-folders", stored: "nextToOriginal", pick: 1, expected: "keepSubfolders",
                  text: "Output folder, keep sub-folders" },
                { tag: "back to the output folder", stored: "keepSubfolders", pick: 0, expected: "outputFolder",
                  text: "Output folder" },
            ]
        }

        function test_outputMode(data) {
            Settings.outputMode = data.stored
            let view = openSheet()
            const box = view.outputModeBox
            compare(box.currentValue, data.stored)
            compare(view.outputSuffixField.visible, data.stored === "nextToOriginal")

            mouseClick(box)
            tryVerify(() => box.popup.opened, 5000)
            const choice = box.popup.contentItem.itemAtIndex(data.pick)
            verify(choice)
            compare(choice.text, data.text)
            mouseClick(choice)
            tryVerify(() => !box.popup.visible, 5000)
            compare(box.currentValue, data.expected)
            compare(box.displayText, data.text)
            compare(storedOutputMode(), data.expected)
            compare(view.outputSuffixField.visible, data.expected === "nextToOriginal")

            closeSheet()
            view = openSheet()
            compare(view.outputModeBox.currentValue, data.expected)
            compare(view.outputSuffixField.visible, data.expected === "nextToOriginal")
        }

        // Only the three modes are stored.
        function test_unknownOutputModeIsNotStored() {
            Settings.outputMode = "keepSubfolders"
            Settings.outputMode = "sideways"
            Settings.outputMode = ""
            compare(storedOutputMode(), "keepSubfolders")
        }

        // The suffix is stored as typed when its editing ends; a folder separator cannot be
        // typed, so the output stays beside its original.
        function test_outputSuffix_data() {
            return [
                { tag: "typed", keys: [Qt.Key_Underscore, Qt.Key_S], expected: "_s" },
                { tag: "slash refused", keys: [Qt.Key_A, Qt.Key_Slash, Qt.Key_B], expected: "ab" },
                { tag: "backslash refused", keys: [Qt.Key_A, Qt.Key_Backslash], expected: "a" },
                { tag: "cleared keeps the one in use", keys: [], expected: ".before" },
            ]
        }

        function test_outputSuffix(data) {
            Settings.outputMode = "nextToOriginal"
            Settings.outputSuffix = ".before"
            let field = openSheet().outputSuffixField
            verify(field.visible)
            compare(field.text, ".before")
            mouseClick(field)
            field.selectAll()
            keyClick(Qt.Key_Delete)
            // An output needs a suffix beside its original: an empty one is not stored.
            compare(storedOutputSuffix(), ".before")
            for (const key of data.keys)
                keyClick(key)
            keyClick(Qt.Key_Return)
            compare(field.text, data.expected)
            compare(storedOutputSuffix(), data.expected)

            // Written from elsewhere, a separator is refused as well.
            Settings.outputSuffix = "../elsewhere"
            compare(storedOutputSuffix(), data.expected)

            closeSheet()
            compare(openSheet().outputSuffixField.text, data.expected)
        }

        // The appearance shown is the stored one; picking another with the mouse stores it, and
        // the app's window turns light or dark at once.
        function test_appearance_data() {
            return [
                { tag: "to dark", stored: "system", pick: 2, expected: "dark", text: "Dark", dark: true },
                { tag: "dark to light", stored: "dark", pick: 1, expected: "light", text: "Light", dark: false },
                { tag: "back to the system's (light without a portal)", stored: "dark", pick: 0, expected: "system",
                  text: "System", dark: false },
            ]
        }

        function test_appearance(data) {
            Settings.appearance = data.stored
            // Nothing stored reads as the default.
            compare(storedAppearance() ?? "system", data.stored)
            const window = Qt.createComponent("qrc:/Quillby/Main.qml").createObject(null)
            verify(window)
            compare(window.Material.theme, data.stored === "dark" ? Material.Dark : Material.Light)

            let view = openSheet()
            const box = view.appearanceBox
            compare(box.currentValue, data.stored)
            mouseClick(box)
            tryVerify(() => box.popup.opened, 5000)
            const choice = box.popup.contentItem.itemAtIndex(data.pick)
            verify(choice)
            compare(choice.text, data.text)
            mouseClick(choice)
            tryVerify(() => !box.popup.visible, 5000)
            compare(box.displayText, data.text)
            compare(storedAppearance(), data.expected)
            compare(Theme.dark, data.dark)
            compare(window.Material.theme, data.dark ? Material.Dark : Material.Light)
            // The sheet turns with it: dark, or today's blue-grey.
            if (data.dark)
                verify(view.color.hslLightness < 0.3, "not a dark sheet: " + view.color)
            else
                compare(view.color, Qt.color("#607d8b"))
            window.destroy()

            closeSheet()
            view = openSheet()
            compare(view.appearanceBox.currentValue, data.expected)
        }

        // Only the three appearances are stored.
        function test_unknownAppearanceIsNotStored() {
            Settings.appearance = "light"
            Settings.appearance = "sepia"
            Settings.appearance = ""
            compare(storedAppearance(), "light")
        }

        // A controller made later starts from the stored count, not its default.
        function test_newControllerReadsStoredCount() {
            Settings.parallelTransfers = 3
            const later = controllerComponent.createObject(root)
            tryCompare(later, "parallelTransfers", 3, 5000)
            later.destroy()
        }

        function test_outputPathTapShowsToastAndNeverEdits() {
            Settings.savePath = "/srv/out"
            const field = openSheet().outputPathField
            mouseClick(field, 10, field.height / 2)
            mouseClick(field, field.width - 10, field.height / 2)
            compare(toastSpy.count, 2)
            compare(toastSpy.signalArguments[0][0], "Can't enter text, please choose a folder \n or use default")
            compare(toastSpy.signalArguments[1][0], toastSpy.signalArguments[0][0])
            // Shown once, counted, as two lines in one box.
            compare(toastLayer.toasts.length, 1)
            const label = Array.from(toastLayer.toasts[0].children).find(c => c.lineCount !== undefined)
            compare(label.text, "Can't enter text, please choose a folder \n or use default (2)")
            compare(label.lineCount, 2)

            // No focus, no typing, no selection.
            verify(!field.activeFocus)
            keyClick(Qt.Key_X)
            mouseDoubleClickSequence(field, field.width / 2, field.height / 2)
            compare(field.text, "/srv/out")
            compare(field.selectedText, "")
            compare(storedSavePath(), "/srv/out")
        }

        function test_chosenFolderStoredAsLocalPath_data() {
            return [
                { tag: "plain", url: "file:///tmp/chosen", path: "/tmp/chosen" },
                { tag: "escaped space", url: "file:///tmp/my%20images/out", path: "/tmp/my images/out" },
                { tag: "not a local folder changes nothing", url: "https://example.com/folder", path: "/before" },
            ]
        }

        function test_chosenFolderStoredAsLocalPath(data) {
            Settings.savePath = "/before"
            const view = openSheet()
            view.useChosenFolder(data.url)
            compare(view.outputPathField.text, data.path)
            compare(storedSavePath(), data.path)
        }

        function test_chooseOpensFolderChooser() {
            Settings.savePath = "/before"
            const view = openSheet()
            const dialog = view.folderDialog
            mouseClick(view.chooseButton)
            verify(dialog.visible, "the folder chooser did not open")

            // Cancel keeps everything as it was.
            dialog.reject()
            tryVerify(() => !dialog.visible, 5000)
            compare(view.outputPathField.text, "/before")
            compare(storedSavePath(), "/before")
            verify(sheet.visible)

            // Accepting stores the chooser's folder as a local path.
            mouseClick(view.chooseButton)
            verify(dialog.visible)
            dialog.selectedFolder = "file:///tmp/picked%20folder"
            dialog.accept()
            tryVerify(() => !dialog.visible, 5000)
            compare(view.outputPathField.text, "/tmp/picked folder")
            compare(storedSavePath(), "/tmp/picked folder")
        }

        function test_getApiKeyOpensDeveloperPage() {
            mouseClick(openSheet().getApiKeyButton)
            compare(openedSpy.count, 1)
            compare(openedSpy.signalArguments[0][0], "https://tinypng.com/developers")
        }

        // The service's options: a type, a resize the service takes, metadata to keep, each
        // stored as it is chosen; a resize it would refuse is said, not stored.
        function test_serviceOptions() {
            let view = openSheet()
            verify(!view.backgroundField.visible) // the format kept: nothing goes behind
            mouseClick(view.convertBox)
            tryVerify(() => view.convertBox.popup.opened, 5000)
            mouseClick(view.convertBox.popup.contentItem.itemAtIndex(4)) // JPEG
            tryVerify(() => !view.convertBox.popup.visible, 5000)
            compare(testStore.stored("convert"), "jpeg")
            verify(view.backgroundField.visible)
            compare(view.backgroundField.text, "#ffffff")

            view.resizeBox.currentIndex = 2 // fit
            view.resizeBox.activated(2)
            // The row places the shown fields at its next polish.
            tryVerify(() => view.resizeHeightField.x > view.resizeWidthField.x + view.resizeWidthField.width)
            mouseClick(view.resizeWidthField)
            keyClick(Qt.Key_3); keyClick(Qt.Key_0); keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            verify(view.resizeHint.visible) // one side is not enough for fit
            mouseClick(view.resizeHeightField)
            keyClick(Qt.Key_2); keyClick(Qt.Key_0); keyClick(Qt.Key_0)
            keyClick(Qt.Key_Return)
            compare(testStore.stored("resize"), "fit:300x200")
            compare(view.resizeHint.text, "")

            // Scale takes one side only.
            view.resizeBox.currentIndex = 1
            view.resizeBox.activated(1)
            compare(testStore.stored("resize"), "fit:300x200")
            verify(view.resizeHint.visible)

            mouseClick(findChild(view, "preserve_creation"))
            compare(testStore.stored("preserve"), "creation")

            closeSheet()
            view = openSheet()
            compare(view.convertBox.currentValue, "jpeg")
            compare(view.resizeBox.currentValue, "fit")
            compare(view.resizeWidthField.text, "300")
            verify(findChild(view, "preserve_creation").checked)
            Settings.convert = "keep"
            Settings.resize = "off"
            Settings.preserve = ""
        }

        function test_sheetClosing() {
            const first = openSheet()
            // Dragging the sheet down does not close it.
            mouseDrag(first, first.width / 2 + 200, 20, 0, 100)
            wait(300)
            verify(sheet.opened)
            fuzzyCompare(sheet.y, root.height - sheet.height, 1)

            // A press on the dimmed area closes it, and reaches nothing beneath.
            under.presses = 0
            mouseClick(root, root.width / 2, 40)
            tryVerify(() => !sheet.visible, 5000)
            compare(under.presses, 0)

            // Every opening builds a new view; Escape closes it, and so does its close button.
            const second = openSheet()
            verify(second !== first)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !sheet.visible, 5000)
            openSheet()
            mouseClick(findChild(sheet, "sheetCloseButton"))
            tryVerify(() => !sheet.visible, 5000)
        }
    }
}
