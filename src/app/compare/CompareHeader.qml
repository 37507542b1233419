// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Quillby

// The compare view's top bar: the two files, one above each side, and the saving between them.
Rectangle {
    id: header
    objectName: "compareHeader"

    required property CompareImages images
    property string qualityText: ""
    // The close button was pressed.
    signal closeRequested()

    readonly property color _accent: "#69F0AE"

    function _bytes(count) {
        return count < 0 ? "—" : ByteSizes.text(count)
    }

    function _dimensions(size) {
        return size.width > 0 ? qsTr("%1 × %2 px").arg(size.width).arg(size.height) : "—"
    }

    function _saving(original, output) {
        if (original <= 0 || output < 0)
            return ""
        const percent = (1 - output / original) * 100
        if (Math.abs(percent) < 0.05)
            return qsTr("Same size")
        return percent > 0 ? qsTr("%1% smaller").arg(Numbers.fixed(percent, 1)) : qsTr("%1% larger").arg(Numbers.fixed(-percent, 1))
    }

    height: 72
    color: Theme.background

    ToolButton {
        id: closeButton
        objectName: "closeButton"
        anchors.left: parent.left
        anchors.leftMargin: 8
        anchors.verticalCenter: parent.verticalCenter
        text: "✕"
        font.pixelSize: 20
        Material.foreground: Theme.text
        focusPolicy: Qt.NoFocus
        onClicked: header.closeRequested()
        T.ToolTip.visible: hovered
        T.ToolTip.delay: 500
        T.ToolTip.text: AppShortcuts.withKey(qsTr("Close"), AppShortcuts.close)
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Close the comparison")
        Accessible.description: qsTr("Back to the task list; Escape does the same")
    }

    Column {
        id: originalInfo
        anchors.left: closeButton.right
        anchors.leftMargin: 8
        anchors.right: savingInfo.left
        anchors.rightMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            width: parent.width
            text: qsTr("ORIGINAL") + (header.images.originalFormat ? "  ·  " + header.images.originalFormat : "")
            color: Theme.secondaryText
            font.pixelSize: 12
            font.letterSpacing: 1
            elide: Text.ElideRight
        }
        Row {
            spacing: 12
            Label {
                id: originalSize
                objectName: "originalSizeText"
                text: header._bytes(header.images.originalBytes)
                color: Theme.text
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "originalDimensionsText"
                anchors.baseline: parent.children[0].baseline
                // Only where it fits beside the size: in a narrow window it would run under the saving.
                visible: originalInfo.width >= originalSize.implicitWidth + parent.spacing + implicitWidth
                text: header._dimensions(header.images.originalPixelSize)
                color: Theme.detailText
                font.pixelSize: 14
            }
        }
    }

    Column {
        id: savingInfo
        anchors.centerIn: parent
        // From its texts' own widths: the texts take theirs from it.
        width: Math.min(Math.max(fileNameText.implicitWidth, savingText.implicitWidth,
                                 qualityText.visible ? qualityText.implicitWidth : 0), parent.width / 3)
        spacing: 2

        Label {
            id: fileNameText
            objectName: "fileNameText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, savingInfo.width)
            text: header.images.originalPath.slice(header.images.originalPath.lastIndexOf("/") + 1)
            color: Theme.secondaryText
            font.pixelSize: 13
            elide: Text.ElideMiddle
        }
        Label {
            id: savingText
            objectName: "savingText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, savingInfo.width)
            elide: Text.ElideRight
            text: header._saving(header.images.originalBytes, header.images.outputBytes)
            color: header.images.outputBytes > header.images.originalBytes ? "#FFAB91" : header._accent
            font.pixelSize: 22
            font.weight: Font.Bold
        }
        Label {
            id: qualityText
            objectName: "qualityText"
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(implicitWidth, savingInfo.width)
            visible: text !== ""
            text: header.qualityText
            color: Theme.secondaryText
            font.pixelSize: 13
            elide: Text.ElideRight
        }
    }

    Column {
        id: outputInfo
        anchors.right: parent.right
        anchors.rightMargin: 20
        anchors.left: savingInfo.right
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            width: parent.width
            horizontalAlignment: Text.AlignRight
            text: (header.images.outputFormat ? header.images.outputFormat + "  ·  " : "") + qsTr("COMPRESSED")
            color: Theme.secondaryText
            font.pixelSize: 12
            font.letterSpacing: 1
            elide: Text.ElideLeft
        }
        Row {
            anchors.right: parent.right
            spacing: 12
            layoutDirection: Qt.RightToLeft
            Label {
                id: outputSize
                objectName: "outputSizeText"
                text: header._bytes(header.images.outputBytes)
                color: Theme.text
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
            Label {
                objectName: "outputDimensionsText"
                anchors.baseline: parent.children[0].baseline
                visible: outputInfo.width >= outputSize.implicitWidth + parent.spacing + implicitWidth
                text: header._dimensions(header.images.outputPixelSize)
                color: Theme.detailText
                font.pixelSize: 14
            }
        }
    }
}
