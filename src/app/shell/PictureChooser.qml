// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Qt.labs.folderlistmodel
import Quillby

// The add-files chooser where no desktop portal runs: Qt's own file chooser of Qt 6.4 takes one
// file at a time. This one lists a folder's sub-folders and its PNG, JPEG and WebP pictures
// (whatever the case of their endings), and takes as many pictures as are ticked: a click or
// Space ticks one, Ctrl+A all, a double click or Enter on a picture adds what is ticked with
// it. A click on a folder, or Enter, goes into it; Backspace or "Up" to the one above. It
// starts where a chooser was last accepted (Pictures the first time).
Dialog {
    id: chooser

    objectName: "fileDialog"
    title: qsTr("Add Files")
    property url currentFolder: FileChoosers.startFolder
    // The ticked pictures, in the folder's order.
    readonly property var selectedFiles: {
        const chosen = []
        for (let i = 0; i < folderModel.count; ++i) {
            const url = String(folderModel.get(i, "fileUrl"))
            if (_ticked[url])
                chosen.push(folderModel.get(i, "fileUrl"))
        }
        return chosen
    }
    property var _ticked: ({})

    function tick(url, on) {
        const ticked = Object.assign({}, _ticked)
        if (on)
            ticked[String(url)] = true
        else
            delete ticked[String(url)]
        _ticked = ticked
    }
    function tickAll() {
        const ticked = {}
        for (let i = 0; i < folderModel.count; ++i) {
            if (!folderModel.get(i, "fileIsDir"))
                ticked[String(folderModel.get(i, "fileUrl"))] = true
        }
        _ticked = ticked
    }
    function openFolder(folder) {
        currentFolder = folder
        _ticked = {}
        list.currentIndex = 0
    }
    function goUp() {
        if (String(folderModel.parentFolder) !== "")
            openFolder(folderModel.parentFolder)
    }
    // Enter or a double click on a row: into a folder, or the ticked pictures with this one.
    function activate(index) {
        if (folderModel.get(index, "fileIsDir")) {
            openFolder(folderModel.get(index, "fileUrl"))
            return
        }
        tick(folderModel.get(index, "fileUrl"), true)
        accept()
    }

    onAccepted: FileChoosers.chose(selectedFiles.length > 0 ? selectedFiles[0] : currentFolder)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(640, parent.width - 32) : 640
    height: parent ? Math.min(560, parent.height - 32) : 480
    padding: 0
    topPadding: 0
    // Not modal, as the settings sheet: Qt 6.4 drops the wheel meant for a modal popup's list.
    // The dimmed window takes presses and the wheel instead.
    modal: false
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    Overlay.modeless: Rectangle {
        color: Theme.dim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }

    // Another popup that closes over this one (a second chooser asked for at once) hands the
    // keyboard to the window beneath, not back here: this one takes it again while it is open.
    Connections {
        target: chooser.parent ? chooser.parent.Window.window : null
        function onActiveFocusItemChanged() {
            if (!chooser.opened)
                return
            for (let item = chooser.parent.Window.activeFocusItem; item; item = item.parent) {
                if (item.parent === chooser.parent)
                    return
            }
            list.forceActiveFocus()
        }
    }

    FolderListModel {
        id: folderModel
        folder: chooser.currentFolder
        nameFilters: FileChoosers.picturePatterns()
        caseSensitive: false
        showDirsFirst: true
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    contentItem: ColumnLayout {
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            spacing: 8

            FlatButton {
                objectName: "upButton"
                text: qsTr("Up")
                enabled: String(folderModel.parentFolder) !== ""
                focusPolicy: Qt.TabFocus
                onClicked: chooser.goUp()
                Accessible.description: qsTr("Shows the folder above this one")
                FocusRing {}
            }
            Label {
                objectName: "folderLabel"
                Layout.fillWidth: true
                elide: Text.ElideMiddle
                text: decodeURIComponent(String(chooser.currentFolder).replace(/^file:\/\//, ""))
            }
        }

        ListView {
            id: list
            objectName: "pictureList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: folderModel
            // The keyboard's place in the chooser once it opens.
            focus: true
            keyNavigationEnabled: true
            activeFocusOnTab: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: qsTr("Folders and pictures")

            Keys.onSpacePressed: {
                if (currentIndex >= 0 && !folderModel.get(currentIndex, "fileIsDir")) {
                    const url = folderModel.get(currentIndex, "fileUrl")
                    chooser.tick(url, !chooser._ticked[String(url)])
                }
            }
            Keys.onReturnPressed: if (currentIndex >= 0) chooser.activate(currentIndex)
            Keys.onEnterPressed: if (currentIndex >= 0) chooser.activate(currentIndex)
            Keys.onPressed: function (event) {
                if (event.key === Qt.Key_Backspace) {
                    chooser.goUp()
                    event.accepted = true
                } else if (event.matches(StandardKey.SelectAll)) {
                    chooser.tickAll()
                    event.accepted = true
                }
            }

            delegate: ItemDelegate {
                id: row

                required property int index
                required property string fileName
                required property url fileUrl
                required property bool fileIsDir
                required property var fileSize
                readonly property bool ticked: !!chooser._ticked[String(fileUrl)]

                width: ListView.view.width
                height: 44
                focusPolicy: Qt.NoFocus
                highlighted: ListView.isCurrentItem && list.activeFocus
                text: fileName
                Accessible.name: fileName
                Accessible.checkable: !fileIsDir
                Accessible.checked: ticked

                onClicked: {
                    list.currentIndex = index
                    if (fileIsDir)
                        chooser.openFolder(fileUrl)
                    else
                        chooser.tick(fileUrl, !ticked)
                }
                onDoubleClicked: chooser.activate(index)

                contentItem: RowLayout {
                    spacing: 12
                    Item {
                        implicitWidth: 24
                        implicitHeight: 24
                        CheckBox {
                            objectName: "tick"
                            anchors.centerIn: parent
                            visible: !row.fileIsDir
                            // Shows the row's state, which a click on it turns.
                            checkable: false
                            checked: row.ticked
                            focusPolicy: Qt.NoFocus
                            onClicked: chooser.tick(row.fileUrl, !row.ticked)
                        }
                        GlyphIcon {
                            anchors.fill: parent
                            visible: row.fileIsDir
                            glyph: GlyphIcon.FolderOpen
                            color: chooser.Material.foreground
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        elide: Text.ElideMiddle
                        text: row.fileName
                    }
                    Label {
                        visible: !row.fileIsDir
                        color: chooser.Material.secondaryTextColor
                        text: ByteSizes.text(row.fileSize)
                    }
                }
            }

            Label {
                objectName: "noPictures"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: folderModel.status === FolderListModel.Ready && folderModel.count === 0
                color: chooser.Material.secondaryTextColor
                text: qsTr("No folders and no PNG, JPEG or WebP pictures here")
            }
        }
    }

    footer: RowLayout {
        spacing: 8

        FlatButton {
            objectName: "tickAllButton"
            Layout.leftMargin: 16
            text: qsTr("Select all")
            focusPolicy: Qt.TabFocus
            onClicked: chooser.tickAll()
            FocusRing {}
        }
        Label {
            objectName: "tickedCount"
            Layout.fillWidth: true
            elide: Text.ElideRight
            color: chooser.Material.secondaryTextColor
            text: chooser.selectedFiles.length > 0 ? qsTr("Chosen: %1").arg(Numbers.count(chooser.selectedFiles.length)) : ""
        }
        FlatButton {
            objectName: "cancelButton"
            text: qsTr("Cancel")
            focusPolicy: Qt.TabFocus
            onClicked: chooser.reject()
            FocusRing {}
        }
        FlatButton {
            objectName: "addButton"
            Layout.rightMargin: 16
            text: qsTr("Add")
            enabled: chooser.selectedFiles.length > 0
            focusPolicy: Qt.TabFocus
            Material.foreground: chooser.Material.accent
            onClicked: chooser.accept()
            FocusRing {}
        }
    }
}
