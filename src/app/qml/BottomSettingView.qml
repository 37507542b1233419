// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillby

// The settings sheet's content: the API key, the output folder, where outputs go, the
// parallel transfers and the appearance.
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
    property alias appearanceBox: appearanceBox
    property alias convertBox: convertBox
    property alias backgroundField: backgroundField
    property alias resizeBox: resizeBox
    property alias resizeWidthField: resizeWidthField
    property alias resizeHeightField: resizeHeightField
    property alias resizeHint: resizeHint
    property alias preserveLine: preserveLine
    // True once the settings have been read from the store.
    readonly property bool filled: Settings.loaded

    readonly property int _rowHeight: 65

    implicitWidth: 900
    Accessible.role: Accessible.Dialog
    Accessible.name: "Settings"
    // One _rowHeight per row.
    implicitHeight: rows.implicitHeight
    height: implicitHeight
    color: Theme.surface

    component FieldBox: Item {
        width: 500
        height: 50
    }

    component LinkButton: Button {
        flat: true
        font.underline: true
        font.capitalization: Font.MixedCase
        Material.foreground: Theme.linkText

        FocusRing {}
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

    // The box of a field, a choice or the count; with the keyboard in it, the focus ring.
    component Outline: Rectangle {
        required property Item control
        color: "transparent"
        radius: 4
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? Theme.focusRing : Theme.outline
    }

    component PreserveBox: CheckBox {
        Accessible.name: "Keep metadata: " + text
        FocusRing {}
    }

    Column {
        id: rows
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
                        // Qt hides a password field's name from screen readers: the
                        // description says what it is as well.
                        Accessible.name: "API key"
                        Accessible.description: "API key: your TinyPNG API key, stored in the system keychain"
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
                    Accessible.role: Accessible.Link
                    Accessible.name: text
                    Accessible.description: "Opens the TinyPNG developer page in the web browser"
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
                        Accessible.name: "Output path"
                        Accessible.description: "The folder outputs go to; Choose sets it"
                        Accessible.readOnly: true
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
                        Accessible.name: "Choose output folder"
                        Accessible.description: "Opens a folder chooser"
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
                    valueRole: "value"
                    model: SettingChoices.outputModes
                    // count: the model's rows exist only once it is set.
                    currentIndex: count > 0 ? indexOfValue(Settings.outputMode) : -1
                    Material.background: "transparent"
                    Material.elevation: 0
                    background: Outline { control: outputModeBox }
                    Accessible.name: "Save outputs"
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
                    Accessible.name: "Suffix"
                    Accessible.description: "Added to the name of an output saved next to its original"
                    onTextEdited: Settings.outputSuffix = text
                }
            }
        }

        // What the service does besides compressing; each resize and convert costs one more
        // compression of the month.
        Item {
            id: convertRow
            width: parent.width
            height: view._rowHeight

            Label {
                anchors.right: convertLine.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Convert to:"
            }
            Row {
                id: convertLine
                x: outputPathLine.x + outputPathBox.x + outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12

                ComboBox {
                    id: convertBox
                    objectName: "convertBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 290
                    height: 50
                    topInset: 0
                    bottomInset: 0
                    textRole: "text"
                    valueRole: "value"
                    model: SettingChoices.converts
                    currentIndex: count > 0 ? indexOfValue(Settings.convert) : -1
                    Material.background: "transparent"
                    Material.elevation: 0
                    background: Outline { control: convertBox }
                    Accessible.name: "Convert to"
                    onActivated: Settings.convert = currentValue
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: backgroundField.visible
                    text: "Background:"
                }
                TextField {
                    id: backgroundField
                    objectName: "backgroundField"
                    anchors.verticalCenter: parent.verticalCenter
                    // JPEG has no transparency: this goes behind transparent pixels.
                    visible: convertBox.currentValue === "jpeg"
                    width: 110
                    height: 50
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    text: Settings.background
                    validator: RegularExpressionValidator { regularExpression: SettingChoices.background }
                    background: Outline { control: backgroundField }
                    Accessible.name: "Background colour for JPEG"
                    onEditingFinished: Settings.background = text
                }
            }
        }

        Item {
            id: resizeRow
            width: parent.width
            height: view._rowHeight

            Label {
                anchors.right: resizeLine.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Resize:"
            }
            Row {
                id: resizeLine
                x: outputPathLine.x + outputPathBox.x + outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8

                ComboBox {
                    id: resizeBox
                    objectName: "resizeBox"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 180
                    height: 50
                    topInset: 0
                    bottomInset: 0
                    textRole: "text"
                    valueRole: "value"
                    model: SettingChoices.resizes
                    currentIndex: count > 0 ? indexOfValue(Settings.resizeMethod) : -1
                    Material.background: "transparent"
                    Material.elevation: 0
                    background: Outline { control: resizeBox }
                    Accessible.name: "Resize"
                    onActivated: view._applyResize()
                }
                component SideField: TextField {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: resizeBox.currentValue !== "off"
                    width: 90
                    height: 50
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 0
                    bottomPadding: 0
                    verticalAlignment: TextInput.AlignVCenter
                    inputMethodHints: Qt.ImhDigitsOnly
                    validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                    background: Outline { control: parent }
                    onEditingFinished: view._applyResize()
                }
                SideField {
                    id: resizeWidthField
                    objectName: "resizeWidthField"
                    placeholderText: "width"
                    text: Settings.resizeWidth > 0 ? Settings.resizeWidth : ""
                    Accessible.name: "Resize width"
                }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    visible: resizeWidthField.visible
                    text: "×"
                }
                SideField {
                    id: resizeHeightField
                    objectName: "resizeHeightField"
                    placeholderText: "height"
                    text: Settings.resizeHeight > 0 ? Settings.resizeHeight : ""
                    Accessible.name: "Resize height"
                }
            }
            // Which sides a method takes, said when what was typed cannot be sent.
            Label {
                id: resizeHint
                objectName: "resizeHint"
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.bottom: parent.bottom
                font.pixelSize: 11
                color: Theme.keyRefused
                visible: text.length > 0
            }
        }

        Item {
            id: preserveRow
            width: parent.width
            height: view._rowHeight

            Label {
                anchors.right: preserveLine.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Keep metadata:"
            }
            Row {
                id: preserveLine
                x: outputPathLine.x + outputPathBox.x + outputPathField.x - 8
                anchors.verticalCenter: parent.verticalCenter
                PreserveBox {
                    objectName: "preserveCopyright"
                    text: "Copyright"
                    checked: Settings.preserveCopyright
                    onToggled: Settings.preserveCopyright = checked
                }
                PreserveBox {
                    objectName: "preserveCreation"
                    text: "Creation date"
                    checked: Settings.preserveCreation
                    onToggled: Settings.preserveCreation = checked
                }
                PreserveBox {
                    objectName: "preserveLocation"
                    text: "Location (JPEG)"
                    checked: Settings.preserveLocation
                    onToggled: Settings.preserveLocation = checked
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
                // Below the fixed counts, Automatic: the count follows how the service copes.
                from: Settings.automaticParallelTransfers
                to: Settings.maxParallelTransfers
                value: Settings.parallelTransfers
                editable: true
                textFromValue: function (value, locale) {
                    return value === Settings.automaticParallelTransfers ? "Automatic"
                                                                         : Number(value).toLocaleString(locale, "f", 0)
                }
                valueFromText: function (text, locale) {
                    const typed = text.trim()
                    if (typed === "" || /^[a-z]/i.test(typed))
                        return Settings.automaticParallelTransfers
                    return Number.fromLocaleString(locale, typed)
                }
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,2}|[A-Za-z]{0,9}/ }
                Accessible.name: "Parallel transfers"
                Accessible.description: "Automatic, or a fixed number from " + Settings.minParallelTransfers + " to "
                                        + Settings.maxParallelTransfers
                // The keyboard goes to the text inside, which is what a screen reader then reads.
                Component.onCompleted: {
                    contentItem.Accessible.name = Accessible.name
                    contentItem.Accessible.description = Accessible.description
                }
                ToolTip.visible: hovered
                ToolTip.delay: 800
                ToolTip.text: "Automatic follows how fast the service answers; or a fixed " + Settings.minParallelTransfers
                              + " to " + Settings.maxParallelTransfers
                // An outlined box like the fields above, its number centred between the
                // buttons (the style's own padding leaves room for an underline instead).
                height: 50
                topPadding: 0
                bottomPadding: 0
                background: Outline {
                    control: parallelTransfersBox
                    implicitWidth: 180
                    implicitHeight: 50
                }
                // valueModified comes from the user only, never from the setting it shows.
                onValueModified: Settings.parallelTransfers = value
            }
        }

        Item {
            id: appearanceRow
            width: parent.width
            height: view._rowHeight

            // Lined up like the rows above.
            Label {
                anchors.right: appearanceBox.left
                anchors.rightMargin: outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                text: "Appearance:"
            }
            ComboBox {
                id: appearanceBox
                x: outputPathLine.x + outputPathBox.x + outputPathField.x
                anchors.verticalCenter: parent.verticalCenter
                width: 290
                height: 50
                topInset: 0
                bottomInset: 0
                textRole: "text"
                valueRole: "value"
                model: SettingChoices.appearances
                currentIndex: count > 0 ? indexOfValue(Settings.appearance) : -1
                Material.background: "transparent"
                Material.elevation: 0
                background: Outline { control: appearanceBox }
                Accessible.name: "Appearance"
                // activated comes from the user only, never from the setting it shows.
                onActivated: Settings.appearance = currentValue
            }
        }
    }

    FolderDialog {
        id: folderDialog
        onAccepted: view.useChosenFolder(selectedFolder)
    }

    // Sends the chosen resize once it is one the service takes: scale with one side, the
    // others with both.
    function _applyResize() {
        const method = resizeBox.currentValue
        const width = parseInt(resizeWidthField.text) || 0
        const height = parseInt(resizeHeightField.text) || 0
        if (Settings.setResize(method, width, height)) {
            resizeHint.text = ""
            return
        }
        if (method === "scale")
            resizeHint.text = "Scale takes one side: a width or a height"
        else if (width > 0 || height > 0)
            resizeHint.text = "This takes both a width and a height"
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
