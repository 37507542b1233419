// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillby

// The output folder: shown, never typed (a tap says so), set through "Choose".
Item {
    id: row

    readonly property string outputPathToast: qsTr("Can't enter text, please choose a folder \n or use default")

    property alias field: outputPathField
    property alias chooseButton: chooseButton
    // Where the field starts in the row: the rows below line their controls up with it.
    readonly property real fieldX: outputPathLine.x + outputPathBox.x + outputPathField.x

    // "Choose" was pressed.
    signal chooseRequested()

    width: parent ? parent.width : 0
    height: 65

    Row {
        id: outputPathLine
        anchors.centerIn: parent

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Output Path:")
        }
        FieldBox {
            id: outputPathBox
            anchors.verticalCenter: parent.verticalCenter
            OutlinedField {
                id: outputPathField
                placeholderText: qsTr("choose your output path")
                text: Settings.savePath
                // Only the folder chooser sets it: no focus, cursor, typing or selection.
                enabled: false
                color: Material.foreground
                Accessible.name: qsTr("Output path")
                Accessible.description: qsTr("The folder outputs go to; Choose sets it")
                Accessible.readOnly: true
            }
            MouseArea {
                anchors.fill: outputPathField
                onClicked: Toaster.toastMessage(row.outputPathToast)
            }
        }
        Item {
            width: 118
            height: chooseButton.height
            anchors.verticalCenter: parent.verticalCenter
            LinkButton {
                id: chooseButton
                x: 5
                text: qsTr("Choose")
                onClicked: row.chooseRequested()
                Accessible.name: qsTr("Choose output folder")
                Accessible.description: qsTr("Opens a folder chooser")
            }
        }
    }
}
