// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import Quillby

// The watched folders: each with where its outputs go and how its watch stands, a way to stop
// watching it, and "Watch a folder…" to add one with the output placement set now.
SettingRow {
    id: row

    // The controller's list; none in a sheet shown without a window's controller.
    property WatchedFolderModel model: null
    property alias watchButton: watchButton
    property alias folderDialog: watchDialog
    readonly property int count: model ? model.count : 0

    setting: "watchedFolders"

    LinkButton {
        id: watchButton
        objectName: "watchFolderButton"
        enabled: row.model !== null
        text: qsTr("Watch a folder…")
        onClicked: watchDialog.open()
        Accessible.name: qsTr("Watch a folder")
        Accessible.description: qsTr("New and changed pictures in the folder are compressed as they arrive")
    }
    Label {
        height: watchButton.height
        verticalAlignment: Text.AlignVCenter
        visible: row.count === 0
        color: Theme.secondaryText
        font.pixelSize: 12
        text: qsTr("None yet")
    }

    below: Repeater {
            model: row.model
            delegate: Item {
                id: entry
                objectName: "watchedFolder" + index

                required property int index
                required property string folder
                required property string placementText
                required property string state
                required property string stateText
                readonly property bool troubled: state === "missing" || state === "failed"

                width: parent ? parent.width : 0
                height: Math.max(texts.implicitHeight, stopButton.height)
                Accessible.role: Accessible.ListItem
                Accessible.name: folder + ", " + stateText + ", " + placementText

                Column {
                    id: texts
                    anchors.left: parent.left
                    anchors.right: stopButton.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 1

                    Label {
                        width: parent.width
                        elide: Text.ElideMiddle
                        font.weight: Font.DemiBold
                        color: Theme.text
                        text: entry.folder
                    }
                    SheetNote {
                        objectName: "watchState"
                        wrapMode: Text.NoWrap
                        elide: Text.ElideRight
                        tone: entry.troubled ? "bad" : "plain"
                        text: entry.stateText
                    }
                    Label {
                        width: parent.width
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                        color: Theme.secondaryText
                        text: entry.placementText
                    }
                }
                LinkButton {
                    id: stopButton
                    objectName: "stopWatchingButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Stop watching")
                    onClicked: row.model.stopWatching(entry.index)
                    Accessible.name: qsTr("Stop watching %1").arg(entry.folder)
                }
            }
        }

    FolderChooser {
        id: watchDialog
        objectName: "watchFolderDialog"
        title: qsTr("Watch a folder")
        onAccepted: row.watch(selectedFolder)
    }

    function watch(folderUrl) {
        if (!model)
            return
        model.watchFolder(folderUrl).then(function (words) {
            if (words)
                Toaster.toastMessage(words)
        })
    }
}
