import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillby

// The settings sheet's content: the API key, the output folder, where outputs go and the
// parallel transfers.
// There is no save button: each change goes to the settings store the moment it is made. The
// fields start empty (the count at its default) and are filled from the store once it answers.
Rectangle {
    id: view

    readonly property string outputPathToast: "Can't enter text, please choose a folder \n or use default"
    readonly property string developerPage: "https://tinypng.com/developers"

    property alias apiKeyField: apiKeyField
    property alias outputPathField: outputPathField
    property alias getApiKeyButton: getApiKeyButton
    property alias chooseButton: chooseButton
    property alias folderDialog: folderDialog
    property alias outputModeBox: outputModeBox
    property alias outputSuffixField: outputSuffixField
    property alias parallelTransfersBox: parallelTransfersBox
    // True once the settings have been read from the store.
    readonly property bool filled: Settings.loaded

    readonly property int _rowHeight: 65

    implicitWidth: 900
    implicitHeight: 4 * _rowHeight
    height: implicitHeight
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
        background: Outline { control: parent }
    }

    component Outline: Rectangle {
        required property Item control
        color: "transparent"
        radius: 4
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? control.Material.accentColor : Qt.rgba(0, 0, 0, 0.38)
    }

    Column {
        anchors.fill: parent

        Item {
            id: apiKeyRow
            width: parent.width
            height: view._rowHeight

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
                        text: Settings.apiKey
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
                    text: "Get your API key"
                    onClicked: HostActions.openUrl(view.developerPage)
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
                color: result === Settings.KeyRefused ? "#FFB71C1C" : "#FF1B3A2B"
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

        Item {
            id: outputPathRow
            width: parent.width
            height: view._rowHeight

            Row {
                id: outputPathLine
                anchors.centerIn: parent

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Output Path:"
                }
                FieldBox {
                    id: outputPathBox
                    anchors.verticalCenter: parent.verticalCenter
                    OutlinedField {
                        id: outputPathField
                        placeholderText: "choose your output path"
                        text: Settings.savePath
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

        Item {
            id: outputModeRow
            width: parent.width
            height: view._rowHeight

            // Lined up like the parallel transfers row below.
            Label {
                anchors.right: outputModeLine.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Save outputs:"
            }
            Row {
                id: outputModeLine
                x: outputPathLine.x + outputPathBox.x + outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                ComboBox {
                    id: outputModeBox
                    anchors.verticalCenter: parent.verticalCenter
                    width: 290
                    height: 50
                    topInset: 0
                    bottomInset: 0
                    textRole: "text"
                    valueRole: "mode"
                    model: [
                        { mode: "outputFolder", text: "Output folder" },
                        { mode: "keepSubfolders", text: "Output folder, keep sub-folders" },
                        { mode: "nextToOriginal", text: "Next to the originals" },
                        { mode: "replaceOriginals", text: "Replace originals (originals go to the Trash)" },
                    ]
                    // count: the model's rows exist only once it is set.
                    currentIndex: count > 0 ? indexOfValue(Settings.outputMode) : -1
                    Material.background: "transparent"
                    Material.elevation: 0
                    background: Outline { control: outputModeBox }
                    // activated comes from the user only, never from the setting it shows.
                    onActivated: Settings.outputMode = currentValue
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: outputSuffixField.visible
                    text: "Suffix:"
                }
                TextField {
                    id: outputSuffixField
                    anchors.verticalCenter: parent.verticalCenter
                    visible: outputModeBox.currentValue === "nextToOriginal"
                    width: 130
                    height: 50
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    placeholderText: Settings.defaultOutputSuffix
                    text: Settings.outputSuffix
                    // The output stays beside its original: no folder separators.
                    validator: RegularExpressionValidator { regularExpression: /[^\/\\]*/ }
                    background: Outline { control: outputSuffixField }
                    onTextEdited: Settings.outputSuffix = text
                }
            }
        }

        Item {
            id: parallelTransfersRow
            width: parent.width
            height: view._rowHeight

            // Lined up with the output path row: the box under its field, the label ending
            // where that row's label ends.
            Label {
                anchors.right: parallelTransfersBox.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Parallel transfers:"
            }
            SpinBox {
                id: parallelTransfersBox
                x: outputPathLine.x + outputPathBox.x + outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                from: Settings.minParallelTransfers
                to: Settings.maxParallelTransfers
                value: Settings.parallelTransfers
                editable: true
                // An outlined box like the fields above, its number centred between the
                // buttons (the style's own padding leaves room for an underline instead).
                height: 50
                topPadding: 0
                bottomPadding: 0
                background: Outline {
                    control: parallelTransfersBox
                    implicitWidth: 150
                    implicitHeight: 50
                }
                // valueModified comes from the user only, never from the setting it shows.
                onValueModified: Settings.parallelTransfers = value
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
        Settings.savePath = path
    }

    Component.onCompleted: Settings.load()
}
