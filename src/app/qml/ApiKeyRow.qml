// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The API key: typed or pasted straight into the store, checked with the service once typing
// pauses, and a link to the page where a key is had.
Item {
    id: row

    readonly property string developerPage: "https://tinypng.com/developers"

    property alias field: apiKeyField
    property alias getApiKeyButton: getApiKeyButton
    property alias compressHereButton: compressHereButton
    // Files are waiting for a key: they can go to this computer instead.
    property bool offerLocal: false
    signal localChosen()

    width: parent ? parent.width : 0
    height: 65

    Row {
        anchors.centerIn: parent

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("       API Key:")
        }
        FieldBox {
            anchors.verticalCenter: parent.verticalCenter
            OutlinedField {
                id: apiKeyField
                placeholderText: qsTr("paste your tinyPng api key in here")
                echoMode: TextInput.Password
                passwordCharacter: "•"
                text: Settings.apiKey
                // Qt hides a password field's name from screen readers: the
                // description says what it is as well.
                Accessible.name: qsTr("API key")
                Accessible.description: qsTr("API key: your TinyPNG API key, stored in the system keychain")
                // textEdited comes from the user only (typing, paste, cut, delete),
                // never from the setting it shows.
                onTextEdited: {
                    Settings.apiKey = text
                    keyStatus.text = ""
                    keyCheckPause.restart()
                }
            }
        }
        Item { width: 5; height: 1 }
        LinkButton {
            id: getApiKeyButton
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Get your API key")
            onClicked: HostActions.openUrl(row.developerPage)
            Accessible.role: Accessible.Link
            Accessible.name: text
            Accessible.description: qsTr("Opens the TinyPNG developer page in the web browser")
        }
        Item { width: 12; height: 1; visible: compressHereButton.visible }
        Button {
            id: compressHereButton
            objectName: "compressHereButton"
            anchors.verticalCenter: parent.verticalCenter
            visible: row.offerLocal
            highlighted: true
            text: qsTr("Compress on this computer")
            Accessible.name: text
            Accessible.description: qsTr("Compresses the files without a key, on this computer, from now on")
            onClicked: row.localChosen()
        }
    }

    // What the service says of the typed key, once typing pauses.
    Label {
        id: keyStatus
        objectName: "keyStatus"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        font.pixelSize: 11
        property int result: Settings.KeyUnknown
        color: result === Settings.KeyRefused ? Theme.keyRefused : Theme.keyAccepted
    }
    Timer {
        id: keyCheckPause
        objectName: "keyCheckPause"
        interval: 800
        onTriggered: {
            const typed = apiKeyField.text
            if (typed.length === 0)
                return
            Settings.checkKey(typed).then(function (answer) {
                // A later edit has its own check coming.
                if (apiKeyField.text !== typed)
                    return
                keyStatus.result = answer.result
                keyStatus.text = answer.text
            })
        }
    }
}
