// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Dialogs
import Quillby

// The settings sheet's content: the API key, the output folder, where outputs go, the
// service's options, the engine, the parallel transfers, the appearance and the watched folders.
// There is no save button: each change goes to the settings store the moment it is made. The
// fields start empty (the count at its default) and are filled from the store once it answers.
Rectangle {
    id: view

    property alias apiKeyField: apiKeyRow.field
    property alias outputPathField: outputPathRow.field
    property alias getApiKeyButton: apiKeyRow.getApiKeyButton
    property alias chooseButton: outputPathRow.chooseButton
    property alias folderDialog: folderDialog
    property alias outputModeBox: outputModeRow.modeBox
    property alias outputSuffixField: outputModeRow.suffixField
    property alias keepDatesBox: outputModeRow.keepDatesBox
    property alias parallelTransfersBox: parallelTransfersRow.box
    property alias appearanceBox: appearanceRow.box
    property alias engineBox: engineRow.box
    property alias compressHereButton: apiKeyRow.compressHereButton
    // Opened because files came with no key: offer to compress them on this computer.
    property bool offerLocal: false
    signal localChosen()
    property alias convertBox: convertRow.convertBox
    property alias backgroundField: convertRow.backgroundField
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

    implicitWidth: 900
    Accessible.role: Accessible.Dialog
    Accessible.name: qsTr("Settings")
    // One 65-unit row per setting.
    implicitHeight: rows.implicitHeight
    height: implicitHeight
    color: Theme.surface

    Column {
        id: rows
        anchors.fill: parent

        ApiKeyRow {
            id: apiKeyRow
            offerLocal: view.offerLocal
            onLocalChosen: view.localChosen()
        }
        OutputPathRow {
            id: outputPathRow
            onChooseRequested: folderDialog.open()
        }
        OutputModeRow {
            id: outputModeRow
            fieldX: outputPathRow.fieldX
        }
        // What the service does besides compressing.
        ConvertRow {
            id: convertRow
            fieldX: outputPathRow.fieldX
        }
        ResizeRow {
            id: resizeRow
            fieldX: outputPathRow.fieldX
        }
        PreserveRow {
            id: preserveRow
            // The boxes' own padding puts their marks under the field's edge.
            fieldX: outputPathRow.fieldX - 8
        }
        EngineRow {
            id: engineRow
            fieldX: outputPathRow.fieldX
        }
        ParallelTransfersRow {
            id: parallelTransfersRow
            fieldX: outputPathRow.fieldX
        }
        AppearanceRow {
            id: appearanceRow
            fieldX: outputPathRow.fieldX
        }
        WatchedFoldersRow {
            id: watchedFoldersRow
            fieldX: outputPathRow.fieldX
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
