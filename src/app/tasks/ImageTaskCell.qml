// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Quillby

// One row of the task list: preview, file name, status line in its colour, and the status
// icon at the right end. It keeps no state of its own and never changes the task.
Item {
    id: cell

    // The task shown: fileName, filePath, statusText, statusColor, status, failureReason,
    // canRetry and accessibleText.
    property var viewModel: null

    // The user asked to run this failed or stopped task again.
    signal retryRequested()
    // The user asked to compress this skipped file even though it was compressed before.
    signal compressAgainRequested()
    // The user clicked the row, or pressed Enter or Return on it.
    signal activated()
    // The user asked to see the output in its folder.
    signal showInFolderRequested()

    // A finished row whose output exists can be compared with its original.
    readonly property bool canCompare: TaskStates.hasOutput(viewModel?.status ?? "")
                                       && !!viewModel?.outputPath

    // Only where running it again can end otherwise: not for a file that is no picture.
    readonly property bool _canRetry: !!viewModel?.canRetry
    readonly property bool _canCompressAgain: viewModel?.status === "skipped"

    readonly property real _margin: 15
    readonly property real _previewHeight: 100
    readonly property real _iconSize: 30
    // A picture wider than the row would push the name and status off it: the preview box
    // stops where the text would get less than this, and the picture is cropped instead.
    readonly property real _minTextWidth: 160
    readonly property real _maxPreviewWidth: width > 0
        ? Math.max(_previewHeight, width - 4 * _margin - _iconSize - _minTextWidth
                                   - (rowButtons.width > 0 ? rowButtons.width + _margin : 0)) : Infinity

    implicitWidth: _margin + preview.width + _margin + texts.implicitWidth + _margin + _iconSize + _margin
                   + (rowButtons.width > 0 ? rowButtons.width + _margin : 0)
    implicitHeight: _previewHeight

    // In the list, Tab goes from the current row to its button, and on out of the list; the
    // other rows' buttons are reached by moving to their row first. (An item keeps its place
    // in the Tab chain while it has the keyboard: Qt refuses to take it away then.)
    readonly property bool _buttonsOnTab: ListView.isCurrentItem

    activeFocusOnTab: ListView.isCurrentItem || activeFocus

    Accessible.role: Accessible.ListItem
    Accessible.name: viewModel?.accessibleText || ((viewModel?.fileName ?? "") + ", " + (viewModel?.statusText ?? ""))
    Accessible.description: canCompare ? qsTr("Enter shows the original beside the compressed image; Tab reaches Show in folder")
                          : _canRetry ? qsTr("Tab reaches Retry")
                          : _canCompressAgain ? qsTr("Tab reaches Compress again") : ""
    Accessible.onPressAction: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()

    HoverHandler {
        cursorShape: cell.canCompare ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        onTapped: {
            cell.forceActiveFocus(Qt.MouseFocusReason)
            cell.activated()
        }
    }

    // Where the keyboard is in the list; over the row, so the preview cannot hide it.
    Rectangle {
        objectName: "focusRing"
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        z: 1
        visible: cell.activeFocus
        radius: 8
        color: "transparent"
        border.color: Theme.focusRing
        border.width: 2
    }

    // The status icon for viewModel.status. The running stages share one component, so the
    // Loader keeps the same running animation from one to the next.
    function _getStatusWidget() {
        switch (cell.viewModel?.status) {
        case "uploadFail":
        case "downloadFail":
        case "compressFail":
            return errorIcon
        case "uploading":
        case "downloading":
        case "compressing":
            return runningIcon
        case "success":
        case "skipped":
            return successIcon
        case "cancelled":
            return cancelledIcon
        }
        return null
    }

    // The left group: preview, 15 units, text column, centred on each other. Anchored rather
    // than in a Row/Column, so the text moves with a preview that finishes decoding at once
    // instead of at the next polish.
    Item {
        id: preview
        objectName: "preview"
        readonly property bool ready: previewImage.status === Image.Ready && previewImage.implicitHeight > 0
        readonly property real naturalWidth: ready
            ? cell._previewHeight * previewImage.implicitWidth / previewImage.implicitHeight
            : cell._previewHeight
        x: cell._margin
        anchors.verticalCenter: parent.verticalCenter
        width: Math.min(naturalWidth, cell._maxPreviewWidth)
        height: cell._previewHeight

        // Decoded off the UI thread at display height, once per path: a rebuild of the row
        // finds the picture in the cache and never reads the file again.
        Image {
            id: previewImage
            objectName: "previewImage"
            anchors.fill: parent
            source: PreviewImages.source(cell.viewModel?.filePath ?? "", cell._previewHeight,
                                         Screen.devicePixelRatio)
            asynchronous: true
            cache: true
            smooth: true
            // Always the full 100 units high; only a capped, very wide picture loses its sides.
            fillMode: Image.PreserveAspectCrop
            clip: true
            visible: preview.ready
        }

        // While decoding, and for files that are not images.
        Rectangle {
            objectName: "previewPlaceholder"
            anchors.fill: parent
            visible: !preview.ready
            color: Qt.rgba(1, 1, 1, 0.14)
            border.color: Qt.rgba(1, 1, 1, 0.3)
            border.width: 1
            radius: 4
        }
    }

    Item {
        id: texts
        // What is left of the row once the preview, the icon and the margins are placed.
        readonly property real available: Math.max(0, cell.width - 4 * cell._margin - preview.width - cell._iconSize
                                                      - (rowButtons.width > 0 ? rowButtons.width + cell._margin : 0))
        anchors.left: preview.right
        anchors.leftMargin: 15
        anchors.verticalCenter: parent.verticalCenter
        implicitWidth: Math.max(nameLabel.implicitWidth, statusLabel.implicitWidth,
                                reasonLabel.visible ? reasonLabel.implicitWidth : 0)
        width: Math.max(nameLabel.width, statusLabel.width, reasonLabel.visible ? reasonLabel.width : 0)
        height: nameLabel.height + 5 + statusLabel.height + (reasonLabel.visible ? 3 + reasonLabel.height : 0)

        Label {
            id: nameLabel
            objectName: "fileNameLabel"
            text: cell.viewModel?.fileName ?? ""
            color: Theme.text
            font.pixelSize: 18
            font.weight: 600
            elide: Text.ElideMiddle
            width: Math.min(implicitWidth, texts.available)

            HoverHandler {
                id: nameHover
            }
            ToolTip {
                objectName: "fileNameToolTip"
                text: nameLabel.text
                visible: nameHover.hovered && nameLabel.truncated
            }
        }

        Label {
            id: statusLabel
            objectName: "statusLabel"
            anchors.top: nameLabel.bottom
            anchors.topMargin: 5
            text: cell.viewModel?.statusText ?? ""
            color: Theme.statusColor(cell.viewModel?.statusColor ?? "#FF9E9E9E")
            elide: Text.ElideRight
            width: Math.min(implicitWidth, texts.available)
            // A failure on the light page lies on a pale box, reaching out beyond the words so
            // they stay in line with the name above.
            readonly property bool boxed: Theme.statusBoxed(cell.viewModel?.statusColor ?? "#FF9E9E9E")
            leftInset: boxed ? -4 : 0
            rightInset: leftInset
            topInset: boxed ? -1 : 0
            bottomInset: topInset
            background: Rectangle {
                visible: statusLabel.boxed
                radius: 3
                color: Theme.noteBackground
            }
        }

        // What made a finished output: the engine, and what it was asked to do.
        Label {
            id: detailLabel
            objectName: "detailLabel"
            anchors.top: statusLabel.bottom
            anchors.topMargin: 3
            visible: text.length > 0 && !reasonLabel.visible
            text: cell.viewModel?.detailText ?? ""
            color: Theme.detailText
            font.pixelSize: 13
            elide: Text.ElideRight
            width: Math.min(implicitWidth, texts.available)
        }

        // Why the task failed, in the service's or the system's words.
        Label {
            id: reasonLabel
            objectName: "reasonLabel"
            anchors.top: statusLabel.bottom
            anchors.topMargin: 3
            visible: text.length > 0
            text: cell.viewModel?.failureReason ?? ""
            color: Theme.detailText
            font.pixelSize: 13
            elide: Text.ElideRight
            width: Math.min(implicitWidth, texts.available)

            HoverHandler {
                id: reasonHover
            }
            ToolTip {
                text: reasonLabel.text
                visible: reasonHover.hovered && reasonLabel.truncated
            }
        }
    }

    // What can be done with the row, left of its status icon.
    Row {
        id: rowButtons
        objectName: "rowButtons"
        anchors.right: statusIcon.left
        anchors.rightMargin: cell._margin
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        // The output selected in the file manager.
        FlatButton {
            id: showInFolderButton
            objectName: "showInFolderButton"
            visible: cell.canCompare
            text: qsTr("Show in folder")
            focusPolicy: cell._buttonsOnTab || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
            Material.foreground: Theme.text
            onClicked: cell.showInFolderRequested()
            Accessible.name: qsTr("Show %1 in its folder").arg(cell.viewModel?.fileName ?? "")
            Accessible.description: qsTr("Opens the file manager with the compressed file selected")

            FocusRing {}
        }

        FlatButton {
            id: retryButton
            objectName: "retryButton"
            visible: cell._canRetry
            text: qsTr("Retry")
            focusPolicy: cell._buttonsOnTab || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
            Material.foreground: Theme.text
            onClicked: cell.retryRequested()
            Accessible.name: qsTr("Retry %1").arg(cell.viewModel?.fileName ?? "")
            Accessible.description: qsTr("Runs this file again")

            FocusRing {}
        }

        FlatButton {
            id: compressAgainButton
            objectName: "compressAgainButton"
            visible: cell._canCompressAgain
            text: qsTr("Compress again")
            focusPolicy: cell._buttonsOnTab || activeFocus ? Qt.StrongFocus : Qt.ClickFocus
            Material.foreground: Theme.text
            onClicked: cell.compressAgainRequested()
            Accessible.name: qsTr("Compress %1 again").arg(cell.viewModel?.fileName ?? "")
            Accessible.description: qsTr("Compresses this file even though it was compressed before")

            FocusRing {}
        }
    }

    Loader {
        id: statusIcon
        objectName: "statusIcon"
        width: cell._iconSize
        height: cell._iconSize
        anchors.right: parent.right
        anchors.rightMargin: cell._margin
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: cell._getStatusWidget()
    }

    Component {
        id: errorIcon
        Image {
            objectName: "errorIcon"
            source: "qrc:/images/error.png"
            width: 30
            height: 30
            cache: true
        }
    }

    Component {
        id: runningIcon
        ImagesAnim {
            objectName: "runningIcon"
            width: 30
            height: 30
            color: "transparent"
            interval: 50
            pathPrefix: "images/loading/"
        }
    }

    // Stopped by the user: a grey disc with a bar, drawn here rather than a picture.
    Component {
        id: cancelledIcon
        Rectangle {
            objectName: "cancelledIcon"
            width: 30
            height: 30
            radius: 15
            color: "#FF9E9E9E"
            Rectangle {
                anchors.centerIn: parent
                width: 14
                height: 4
                radius: 2
                color: "white"
            }
        }
    }

    Component {
        id: successIcon
        Image {
            objectName: "successIcon"
            source: "qrc:/images/success.png"
            width: 30
            height: 30
            cache: true
        }
    }
}
