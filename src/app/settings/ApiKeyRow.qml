// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The API key: typed or pasted, stored once editing ends (Enter, the keyboard leaving the
// field, the sheet closing), never per keystroke, then checked once with the service; what
// that said, and where the key is kept when no keyring can take it, in words under the field.
// With files waiting for a key, "Compress on this computer" lets them go without one.
SettingRow {
    id: row

    readonly property string developerPage: "https://tinypng.com/developers"

    property alias field: apiKeyField
    property alias getApiKeyButton: getApiKeyButton
    property alias compressHereButton: compressHereButton
    property alias keyStatus: keyStatus
    property alias keyringStatus: keyringStatus
    // Files are waiting for a key: they can go to this computer instead.
    property bool offerLocal: false
    signal localChosen()

    setting: "apiKey"

    // Stores what the field holds when it differs from the stored key.
    function commit() {
        if (apiKeyField.text !== String(Settings.apiKey))
            Settings.apiKey = apiKeyField.text
    }

    SheetTextField {
        id: apiKeyField
        objectName: "apiKeyField"
        preferredWidth: 440
        placeholderText: qsTr("paste your tinyPng api key in here")
        echoMode: TextInput.Password
        passwordCharacter: "•"
        text: Settings.apiKey
        // Qt hides a password field's name from screen readers: the description says what
        // it is as well.
        Accessible.name: qsTr("API key")
        Accessible.description: qsTr("API key: your TinyPNG API key, stored in the system keychain")
        onEditingFinished: row.commit()
    }
    LinkButton {
        id: getApiKeyButton
        text: qsTr("Get your API key")
        onClicked: HostActions.openUrl(row.developerPage)
        Accessible.role: Accessible.Link
        Accessible.name: text
        Accessible.description: qsTr("Opens the TinyPNG developer page in the web browser")
    }

    below: [
        // What the service said of the key stored last.
        SheetNote {
            id: keyStatus
            objectName: "keyStatus"
            font.pixelSize: 14
            text: Settings.keyCheckText
            tone: Settings.keyCheck === Settings.KeyRefused ? "bad"
                : Settings.keyCheck === Settings.KeyValid || Settings.keyCheck === Settings.KeyLimitReached
                  ? "good" : "plain"
        },
        SheetNote {
            id: keyringStatus
            objectName: "keyringStatus"
            font.pixelSize: 14
            text: Settings.keyringText
            tone: "bad"
        },
        Column {
            width: parent.width
            spacing: 4
            visible: row.offerLocal

            Label {
                objectName: "compressHereText"
                width: parent.width
                wrapMode: Text.Wrap
                color: Theme.text
                text: qsTr("No key? Your pictures can be compressed on this computer instead: nothing is uploaded and no account is needed. \"Compress with:\" below changes it back.")
            }
            FilledButton {
                id: compressHereButton
                objectName: "compressHereButton"
                text: qsTr("Compress on this computer")
                Accessible.name: text
                Accessible.description: qsTr("Compresses the files without a key, on this computer, from now on")
                onClicked: row.localChosen()
            }
        }
    ]
}
