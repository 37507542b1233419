// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtTest
import Quillby

// The window in another language: the German catalogue loaded as a German locale would load
// it, the home page and the settings sheet speaking it, and English again once it is taken out.
Item {
    id: root
    width: 900
    height: 600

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
            const sheet = child("settingSheet")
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
            const sheet = child("settingSheet")
            sheet.close()
            tryVerify(() => !sheet.visible, 5000)
            page.destroy()
            wait(0)
        }

        function test_homePage() {
            verify(testLanguage.use("de_DE"), "no German catalogue among the resources")
            compare(child("emptyState").text, "Dateien hier hinzufügen")
            // A plural form: none is "0 Aufgaben", never "0 Aufgabe(n)".
            compare(child("summary").text, "0 Aufgaben, 0.00 KB gespart")
            compare(child("addFolderButton").toolTip, "Ordner hinzufügen")
            const texts = textsUnder(child("dropArea").parent)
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

        // A language without a catalogue leaves the English texts.
        function test_unknownLanguage() {
            verify(!testLanguage.use("nl_NL"))
            compare(child("emptyState").text, "Add your file here")
        }
    }
}
