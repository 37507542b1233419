import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillby

// One row of the task list: preview, file name, status line in its colour, and the status
// icon at the right end. It keeps no state of its own and never changes the task.
Item {
    id: cell

    // The task shown: fileName, filePath, statusText, statusColor and status.
    property var viewModel: null

    readonly property real _margin: 15
    readonly property real _previewHeight: 100
    readonly property real _iconSize: 30

    implicitWidth: _margin + leftGroup.implicitWidth + _margin + _iconSize + _margin
    implicitHeight: _previewHeight

    // The status icon for viewModel.status. Uploading and downloading share one component,
    // so the Loader keeps the same running animation across that change.
    function _getStatusWidget() {
        switch (cell.viewModel?.status) {
        case "uploadFail":
        case "downloadFail":
            return errorIcon
        case "uploading":
        case "downloading":
            return runningIcon
        case "success":
            return successIcon
        }
        return null
    }

    Row {
        id: leftGroup
        x: cell._margin
        anchors.verticalCenter: parent.verticalCenter
        spacing: 15

        Item {
            id: preview
            objectName: "preview"
            readonly property bool ready: previewImage.status === Image.Ready && previewImage.implicitHeight > 0
            height: cell._previewHeight
            width: ready ? cell._previewHeight * previewImage.implicitWidth / previewImage.implicitHeight
                         : cell._previewHeight
            anchors.verticalCenter: parent.verticalCenter

            // Decoded off the UI thread at display height, once per path: a rebuild of the
            // row finds the picture in the cache and never reads the file again.
            Image {
                id: previewImage
                objectName: "previewImage"
                anchors.fill: parent
                source: PreviewImages.source(cell.viewModel?.filePath ?? "", cell._previewHeight,
                                             Screen.devicePixelRatio)
                asynchronous: true
                cache: true
                smooth: true
                fillMode: Image.Stretch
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

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            spacing: 5
            // What is left of the row once the preview, the icon and the margins are placed.
            readonly property real available: Math.max(0, cell.width - 4 * cell._margin - preview.width
                                                          - cell._iconSize)

            Label {
                id: nameLabel
                objectName: "fileNameLabel"
                text: cell.viewModel?.fileName ?? ""
                color: "#FFFFFFFF"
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
                objectName: "statusLabel"
                text: cell.viewModel?.statusText ?? ""
                color: cell.viewModel?.statusColor ?? "#FF9E9E9E"
                elide: Text.ElideRight
                width: Math.min(implicitWidth, texts.available)
            }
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
