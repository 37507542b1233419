// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Templates as T
import Quillby

// The compare view's zoom controls: out, the zoom now, in, and fit or 1:1.
Rectangle {
    id: zoomBar
    objectName: "zoomBar"

    required property CompareViewport viewport
    // The centre of the picture area, where the buttons zoom around.
    required property point centre

    width: zoomRow.implicitWidth + 16
    height: 48
    radius: 24
    color: "#CC000000"
    // A dark surface in either theme: disabled buttons stay legible on it.
    Material.theme: Material.Dark

    Row {
        id: zoomRow
        anchors.centerIn: parent
        spacing: 0

        ToolButton {
            objectName: "zoomOutButton"
            text: "−"
            font.pixelSize: 20
            focusPolicy: Qt.NoFocus
            Material.foreground: "white"
            enabled: !zoomBar.viewport.fitted
            onClicked: zoomBar.viewport.zoomAt(zoomBar.centre, 0.8)
            T.ToolTip.visible: hovered
            T.ToolTip.delay: 500
            T.ToolTip.text: qsTr("Zoom out (−)")
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Zoom out")
        }
        Label {
            objectName: "zoomLabel"
            anchors.verticalCenter: parent.verticalCenter
            width: 56
            horizontalAlignment: Text.AlignHCenter
            text: Math.round(zoomBar.viewport.zoom * 100) + "%"
            color: "white"
            font.pixelSize: 14
        }
        ToolButton {
            objectName: "zoomInButton"
            text: "+"
            font.pixelSize: 20
            focusPolicy: Qt.NoFocus
            Material.foreground: "white"
            enabled: zoomBar.viewport.scale < zoomBar.viewport.maxScale
            onClicked: zoomBar.viewport.zoomAt(zoomBar.centre, 1.25)
            T.ToolTip.visible: hovered
            T.ToolTip.delay: 500
            T.ToolTip.text: qsTr("Zoom in (+)")
            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Zoom in")
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 1
            height: 24
            color: "#4DFFFFFF"
        }
        ToolButton {
            objectName: "zoomToggle"
            text: zoomBar.viewport.fitted ? "1:1" : qsTr("Fit")
            font.pixelSize: 14
            font.capitalization: Font.MixedCase
            font.weight: Font.DemiBold
            focusPolicy: Qt.NoFocus
            Material.foreground: "white"
            onClicked: zoomBar.viewport.fitted ? zoomBar.viewport.showActualSize() : zoomBar.viewport.fit()
            T.ToolTip.visible: hovered
            T.ToolTip.delay: 500
            T.ToolTip.text: zoomBar.viewport.fitted ? qsTr("One image pixel per screen pixel (0)") : qsTr("The whole image (F)")
            Accessible.role: Accessible.Button
            Accessible.name: zoomBar.viewport.fitted ? qsTr("Show at 1:1") : qsTr("Fit to the window")
            Accessible.description: qsTr("F fits the image, 0 shows it at 1:1")
        }
    }
}
