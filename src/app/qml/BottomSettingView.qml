import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillby

// The settings sheet's content: the API key and the output folder. There is no save button:
// each change goes to the settings store the moment it is made. The fields start empty and
// are filled from the store once it answers.
Rectangle {
    id: view

    readonly property string outputPathToast: "Can't enter text, please choose a folder \n or use default"
    readonly property string developerPage: "https://tinypng.com/developers"

    property alias apiKeyField: apiKeyField
    property alias outputPathField: outputPathField
    property alias getApiKeyButton: getApiKeyButton
    property alias chooseButton: chooseButton
    property alias folderDialog: folderDialog
    // True once both reads from the store have answered.
    property bool filled: false

    // A field the user changed before the store answered keeps the user's text.
    property bool _apiKeyEdited: false
    property bool _savePathChosen: false

    implicitWidth: 900
    implicitHeight: 130
    height: 130
    color: "#607d8b"

    component FieldBox: Item {
        width: 500
        height: 50
    }

    component LinkButton: Button {
        flat: true
        font.underline: true
        font.capitalization: Font.MixedCase
        Material.foreground: "#000000"
    }

    component OutlinedField: TextField {
        x: 5
        width: 495
        height: 50
        leftPadding: 12
        rightPadding: 12
        topPadding: 0
        bottomPadding: 0
        verticalAlignment: TextInput.AlignVCenter
        background: Rectangle {
            color: "transparent"
            radius: 4
            border.width: parent.activeFocus ? 2 : 1
            border.color: parent.activeFocus ? parent.Material.accentColor : Qt.rgba(0, 0, 0, 0.38)
        }
    }

    Column {
        anchors.fill: parent

        Item {
            id: apiKeyRow
            width: parent.width
            height: view.height / 2

            Row {
                anchors.centerIn: parent

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "       API Key:"
                }
                FieldBox {
                    anchors.verticalCenter: parent.verticalCenter
                    OutlinedField {
                        id: apiKeyField
                        placeholderText: "paste your tinyPng api key in here"
                        echoMode: TextInput.Password
                        passwordCharacter: "•"
                        // textEdited comes from the user only (typing, paste, cut, delete),
                        // never from filling the field out of the store.
                        onTextEdited: {
                            view._apiKeyEdited = true
                            Settings.setApiKey(text)
                        }
                    }
                }
                Item { width: 5; height: 1 }
                LinkButton {
                    id: getApiKeyButton
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Get your API key"
                    onClicked: HostActions.openUrl(view.developerPage)
                }
            }
        }

        Item {
            id: outputPathRow
            width: parent.width
            height: view.height / 2

            Row {
                anchors.centerIn: parent

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Output Path:"
                }
                FieldBox {
                    anchors.verticalCenter: parent.verticalCenter
                    OutlinedField {
                        id: outputPathField
                        placeholderText: "choose your output path"
                        // Only the folder chooser sets it: no focus, cursor, typing or selection.
                        enabled: false
                        color: Material.foreground
                    }
                    MouseArea {
                        anchors.fill: outputPathField
                        onClicked: Toaster.toastMessage(view.outputPathToast)
                    }
                }
                Item {
                    width: 118
                    height: chooseButton.height
                    anchors.verticalCenter: parent.verticalCenter
                    LinkButton {
                        id: chooseButton
                        x: 5
                        text: "Choose"
                        onClicked: folderDialog.open()
                    }
                }
            }
        }
    }

    FolderDialog {
        id: folderDialog
        onAccepted: view.useChosenFolder(selectedFolder)
    }

    // The chooser answers with a URL; the store keeps a local path.
    function useChosenFolder(folderUrl) {
        const path = HostActions.toLocalPath(folderUrl)
        if (path === "")
            return
        _savePathChosen = true
        outputPathField.text = path
        Settings.setSavePath(path)
    }

    Component.onCompleted: {
        Settings.getSavePath().then(function (savePath) {
            if (savePath !== null && savePath !== undefined && !view._savePathChosen)
                outputPathField.text = savePath
            Settings.getApiKey().then(function (apiKey) {
                if (apiKey !== null && apiKey !== undefined && !view._apiKeyEdited)
                    apiKeyField.text = apiKey
                view.filled = true
            })
        })
    }
}
