// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Quillby

// The settings sheet's content: one grid of label and control per declared setting (a toggle
// sits beside the setting it belongs with), each row
// bound to its setting by name. The labels make one column as wide as the longest of them
// (in the language shown); where that leaves the controls too little room, each label goes
// above its controls instead. There is no save button: each change goes to the settings store
// when it is made (the API key when its editing ends). The fields start at the defaults and
// are filled from the store once it answers.
Rectangle {
    id: view

    property alias apiKeyRow: apiKeyRow
    property alias apiKeyField: apiKeyRow.field
    property alias outputPathField: outputPathRow.field
    property alias getApiKeyButton: apiKeyRow.getApiKeyButton
    property alias chooseButton: outputPathRow.chooseButton
    property alias folderDialog: folderDialog
    property alias outputModeBox: outputModeBox
    property alias outputSuffixField: outputSuffixField
    property alias keepDatesBox: keepDatesBox
    property alias parallelTransfersBox: parallelTransfersRow.box
    property alias appearanceBox: appearanceBox
    property alias engineBox: engineBox
    property alias qualityRow: qualityRow
    property alias sizeLimitRow: sizeLimitRow
    property alias compressHereButton: apiKeyRow.compressHereButton
    // Opened because files came with no key: offer to compress them on this computer.
    property bool offerLocal: false
    signal localChosen()
    property alias convertBox: convertBox
    property alias backgroundField: backgroundField
    property alias resizeBox: resizeRow.resizeBox
    property alias resizeWidthField: resizeRow.widthField
    property alias resizeHeightField: resizeRow.heightField
    property alias resizeHint: resizeRow.hint
    property alias preserveLine: preserveRow.line
    property alias watchedFoldersRow: watchedFoldersRow
    // The window controller's watched folders.
    property WatchedFolderModel watchedFolders: null
    // True once the settings have been read from the store.
    readonly property bool filled: Settings.loaded
    // Every row of the grid, in order.
    readonly property list<Item> rows: [apiKeyRow, outputPathRow, outputModeRow, convertRow, resizeRow, preserveRow,
                                        engineRow, qualityRow, sizeLimitRow, parallelTransfersRow, appearanceRow,
                                        watchedFoldersRow]

    // The grid's width: the sheet's, less its margins, and no wider than reads well.
    readonly property real formWidth: Math.min(width - 48, 860)
    // The longest label, but never more than two fifths of the grid.
    readonly property real labelWidth: {
        let widest = 0
        for (let i = 0; i < rows.length; ++i)
            widest = Math.max(widest, rows[i].labelImplicitWidth)
        return Math.min(Math.ceil(widest), formWidth * 0.4)
    }
    // Labels above their controls when the controls would have less than this beside them.
    readonly property bool stacked: formWidth - labelWidth - 16 < 340

    // Stores what is being edited (the API key), as ending the edit would.
    function commit() {
        apiKeyRow.commit()
    }

    implicitWidth: 900
    implicitHeight: grid.y + grid.height + 16
    height: implicitHeight
    color: Theme.surface
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Settings")

    component GridRow: SettingRow {
        width: grid.width
        labelWidth: view.labelWidth
        stacked: view.stacked
    }

    Column {
        id: grid
        objectName: "settingsGrid"
        x: Math.round((view.width - width) / 2)
        y: 8
        width: view.formWidth

        ApiKeyRow {
            id: apiKeyRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
            offerLocal: view.offerLocal
            onLocalChosen: view.localChosen()
        }
        OutputPathRow {
            id: outputPathRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
            onChooseRequested: folderDialog.open()
        }
        // Where outputs go, and the suffix of those saved next to their originals.
        GridRow {
            id: outputModeRow
            setting: "outputMode"

            ChoiceBox {
                id: outputModeBox
                objectName: "outputModeBox"
                setting: "outputMode"
            }
            Row {
                spacing: 8
                visible: outputModeBox.currentValue === "nextToOriginal"

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: SettingChoices.label("outputSuffix")
                }
                SheetTextField {
                    id: outputSuffixField
                    objectName: "outputSuffixField"
                    preferredWidth: 130
                    placeholderText: SettingChoices.defaultValue("outputSuffix")
                    text: Settings.outputSuffix
                    // The output stays beside its original: no folder separators.
                    validator: RegularExpressionValidator { regularExpression: /[^\/\\]*/ }
                    Accessible.name: qsTr("Suffix")
                    Accessible.description: qsTr("Added to the name of an output saved next to its original")
                    // An emptied field is not taken: it shows the suffix still in use again.
                    onEditingFinished: {
                        Settings.outputSuffix = text
                        text = Qt.binding(() => Settings.outputSuffix)
                    }
                }
            }
            // Whether outputs take their originals' dates.
            CheckBox {
                id: keepDatesBox
                objectName: "keepDates"
                height: 50
                text: SettingChoices.label("keepDates")
                checked: Settings.keepDates
                Accessible.name: text
                Accessible.description: qsTr("Each output takes its original's modified time")
                onToggled: Settings.keepDates = checked
                FocusRing {}
            }
        }
        // The type outputs are converted to (each convert costs one more compression of the
        // month), and for a type without transparency (JPEG), the colour behind transparent pixels.
        GridRow {
            id: convertRow
            setting: "convert"

            ChoiceBox {
                id: convertBox
                objectName: "convertBox"
                setting: "convert"
            }
            Row {
                spacing: 8
                visible: Settings.needsBackground(convertBox.currentValue)

                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    text: SettingChoices.label("background")
                }
                SheetTextField {
                    id: backgroundField
                    objectName: "backgroundField"
                    preferredWidth: 110
                    text: Settings.background
                    validator: RegularExpressionValidator { regularExpression: SettingChoices.background }
                    Accessible.name: qsTr("Background colour for JPEG")
                    onEditingFinished: Settings.background = text
                }
            }
        }
        ResizeRow {
            id: resizeRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
        }
        // The metadata the service keeps in outputs (free of charge).
        GridRow {
            id: preserveRow
            setting: "preserve"
            spacing: 0

            Repeater {
                model: SettingChoices.of("preserve")
                delegate: PreserveBox {
                    required property var modelData
                    objectName: "preserve_" + modelData.value
                    setting: "preserve"
                    flag: modelData.value
                }
            }
        }
        // Where pictures are compressed: the service, this computer, or the service when it can.
        GridRow {
            id: engineRow
            setting: "engine"

            ChoiceBox {
                id: engineBox
                objectName: "engineBox"
                setting: "engine"
                Accessible.description: qsTr("Automatic uses TinyPNG when a key is stored, and this computer when none is, "
                                             + "when the month is used up or when the service cannot be reached")
            }
        }
        QualityRow {
            id: qualityRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
        }
        SizeLimitRow {
            id: sizeLimitRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
        }
        ParallelTransfersRow {
            id: parallelTransfersRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
        }
        // Light, dark, or as the desktop is.
        GridRow {
            id: appearanceRow
            setting: "appearance"

            ChoiceBox {
                id: appearanceBox
                objectName: "appearanceBox"
                setting: "appearance"
            }
        }
        WatchedFoldersRow {
            id: watchedFoldersRow
            width: grid.width
            labelWidth: view.labelWidth
            stacked: view.stacked
            model: view.watchedFolders
        }
    }

    FolderChooser {
        id: folderDialog
        title: qsTr("Output folder")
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
