// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The type outputs are converted to (each convert costs one more compression of the month),
// and for JPEG, which has no transparency, the colour behind transparent pixels.
SettingRow {
    property alias convertBox: convertBox
    property alias backgroundField: backgroundField

    label: qsTr("Convert to:")
    spacing: 12

    ChoiceBox {
        id: convertBox
        objectName: "convertBox"
        model: SettingChoices.converts
        chosen: Settings.convert
        Accessible.name: qsTr("Convert to")
        onActivated: Settings.convert = currentValue
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        visible: backgroundField.visible
        text: qsTr("Background:")
    }
    SheetTextField {
        id: backgroundField
        objectName: "backgroundField"
        visible: convertBox.currentValue === "jpeg"
        width: 110
        text: Settings.background
        validator: RegularExpressionValidator { regularExpression: SettingChoices.background }
        Accessible.name: qsTr("Background colour for JPEG")
        onEditingFinished: Settings.background = text
    }
}
