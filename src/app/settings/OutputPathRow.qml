// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillby

// The output folder: shown, never typed (a tap says so), set through "Choose".
SettingRow {
    id: row

    readonly property string outputPathToast: qsTr("Can't enter text, please choose a folder \n or use default")

    property alias field: outputPathField
    property alias chooseButton: chooseButton

    // "Choose" was pressed.
    signal chooseRequested()

    setting: "savePath"

    Item {
        width: outputPathField.width
        height: outputPathField.height

        SheetTextField {
            id: outputPathField
            objectName: "outputPathField"
            preferredWidth: 440
            available: row.controlWidth
            placeholderText: qsTr("choose your output path")
            text: Settings.savePath
            // Only the folder chooser sets it: no focus, cursor, typing or selection.
            enabled: false
            color: Material.foreground
            Accessible.name: qsTr("Output path")
            Accessible.description: qsTr("The folder outputs go to; Choose sets it")
            Accessible.readOnly: true
        }
        // Over the field, which takes no presses of its own.
        MouseArea {
            anchors.fill: parent
            onClicked: Toaster.toastMessage(row.outputPathToast)
        }
    }
    LinkButton {
        id: chooseButton
        objectName: "chooseButton"
        text: qsTr("Choose")
        onClicked: row.chooseRequested()
        Accessible.name: qsTr("Choose output folder")
        Accessible.description: qsTr("Opens a folder chooser")
    }
}
