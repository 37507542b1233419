// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The window in another language: the German catalogue loaded as a German locale would load
// it, the home page and the settings sheet speaking it, and English again once it is taken out.
Item {
    id: root
    width: 1024
    height: 640

    property Item page: null

    TestCase {
        name: "Language"
        when: windowShown

        function child(name) {
            return findChild(page, name)
        }

        // Every text shown under an item: labels, buttons, fields' hints, combo boxes' choices.
        function textsUnder(item, found) {
            found = found || []
            if (!item)
                return found
            for (const property of ["text", "placeholderText", "displayText"]) {
                const value = item[property]
                if (typeof value === "string" && value.length > 0)
                    found.push(value)
            }
            const children = item.children || []
            for (let i = 0; i < children.length; ++i)
                textsUnder(children[i], found)
            // A popup's content is no child of it.
            if (item.contentItem && item.contentItem.parent !== item)
                textsUnder(item.contentItem, found)
            return found
        }

        function openSheet() {
            const sheet = page.settingSheet()
            sheet.open()
            tryVerify(() => sheet.opened, 5000)
            tryVerify(() => sheet.view && sheet.view.filled, 5000, "the sheet was not filled from the store")
            return sheet
        }

        function init() {
            HostActions.launchEnabled = false
            page = Qt.createComponent("qrc:/Quillby/MyHomePage.qml").createObject(root, { width: 900, height: 600 })
            verify(page)
        }

        function cleanup() {
            testLanguage.reset()
            // The sheet is made only when first asked for.
            const sheet = child("settingSheetLoader").item
            if (sheet) {
                sheet.close()
                tryVerify(() => !sheet.visible, 5000)
            }
            page.destroy()
            wait(0)
        }

        function test_homePage() {
            verify(testLanguage.use("de_DE"), "no German catalogue among the resources")
            compare(child("emptyState").text, "Dateien hier hinzufügen")
            // A plural form: none is "0 Aufgaben", never "0 Aufgabe(n)".
            compare(child("summary").text, "0 Aufgaben, 0.00 KB gespart")
            compare(child("addFolderButton").toolTip, "Ordner hinzufügen")
            // The drop hint, made while files are dragged over the window.
            verify(testDesktop.enter(page, 100, 100, [testDesktop.makeTree(["a.png"]) + "/a.png"]))
            const texts = textsUnder(child("dropArea").parent)
            testDesktop.leave(page)
            verify(texts.indexOf("Bilder oder Ordner hier ablegen") >= 0, JSON.stringify(texts))
        }

        function test_settingsSheet() {
            verify(testLanguage.use("de_DE"))
            const texts = textsUnder(openSheet().view)
            // The sheet's own words (QML) and the choices the settings offer (C++).
            for (const expected of ["API-Schlüssel:", "Ausgabeordner:", "Wählen", "Speichern:",
                                    "Umwandeln in:", "Metadaten:", "Urheberrecht", "Format beibehalten"])
                verify(texts.indexOf(expected) >= 0, expected + " not in " + JSON.stringify(texts))
            verify(texts.indexOf("Output Path:") < 0, "an English label is left: " + JSON.stringify(texts))
        }

        // Taken out again, every text is the English one written in the code.
        function test_backToEnglish() {
            verify(testLanguage.use("de_DE"))
            compare(child("emptyState").text, "Dateien hier hinzufügen")
            testLanguage.reset()
            compare(child("emptyState").text, "Add your file here")
            compare(child("summary").text, "0 task(s) saved 0.00KB")
        }

        // The bottom bar at the window's usual size with every batch control shown and a cost
        // line: in each language, no button is cut off or lies over another or the summary.
        function test_bottomBarFits_data() {
            return ["en_US", "de_DE", "fr_FR", "es_ES", "pt_BR", "zh_CN"].map(locale => ({ tag: locale, locale: locale }))
        }

        function test_bottomBarFits(data) {
            page.width = 1024
            page.height = 640
            testLanguage.use(data.locale)
            // The controls come with the first task; then shown as they are while files run and
            // some have failed.
            page.controller.addPickedFiles(["file:///nowhere/a.png"])
            for (const name of ["stopButton", "retryFailedButton", "clearFinishedButton"])
                child(name).visible = true
            child("costLine").text = "1,234 images × 2 compressions = 2,468; 480 used this month"
            // The buttons' row sizes itself when it is polished, not when a button shows.
            waitForItemPolished(child("stopButton").parent)
            const rect = item => item.mapToItem(page, 0, 0, item.width, item.height)
            const overlap = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
            const controls = ["stopButton", "retryFailedButton", "clearFinishedButton"].map(name => rect(child(name)))
            const others = ["summary", "compressionCount", "costLine", "openFolderButton", "settingsButton",
                            "addFolderButton", "addFilesButton"].map(name => ({ name: name, rect: rect(child(name)) }))
            for (const control of controls) {
                verify(control.x >= 0 && control.x + control.width <= page.width
                       && control.y >= 0 && control.y + control.height <= page.height, JSON.stringify(control))
                for (const other of others)
                    verify(!overlap(control, other.rect), other.name + " under a batch control: "
                           + JSON.stringify(control) + " " + JSON.stringify(other.rect))
            }
            // The list ends where the bar begins.
            const list = rect(child("taskList"))
            verify(list.y + list.height <= rect(child("summary")).y, "the task list runs under the bar")
        }

        // A language without a catalogue leaves the English texts.
        function test_unknownLanguage() {
            verify(!testLanguage.use("nl_NL"))
            compare(child("emptyState").text, "Add your file here")
        }
    }
}
