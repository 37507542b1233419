// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The resize the service applies (one more compression of the month) and its sides, sent
// once they make one the service takes.
SettingRow {
    id: row

    property alias resizeBox: resizeBox
    property alias widthField: resizeWidthField
    property alias heightField: resizeHeightField
    // Which sides a method takes, said when what was typed cannot be sent.
    readonly property Label hint: note

    label: qsTr("Resize:")
    spacing: 8
    note.objectName: "resizeHint"
    note.color: Theme.keyRefused

    ChoiceBox {
        id: resizeBox
        objectName: "resizeBox"
        width: 180
        model: SettingChoices.resizes
        chosen: Settings.resizeMethod
        Accessible.name: qsTr("Resize")
        onActivated: row.apply()
    }
    component SideField: SheetTextField {
        visible: resizeBox.currentValue !== "off"
        width: 90
        leftPadding: 10
        rightPadding: 10
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
        onEditingFinished: row.apply()
    }
    SideField {
        id: resizeWidthField
        objectName: "resizeWidthField"
        placeholderText: qsTr("width")
        text: Settings.resizeWidth > 0 ? Settings.resizeWidth : ""
        Accessible.name: qsTr("Resize width")
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        visible: resizeWidthField.visible
        text: "×"
    }
    SideField {
        id: resizeHeightField
        objectName: "resizeHeightField"
        placeholderText: qsTr("height")
        text: Settings.resizeHeight > 0 ? Settings.resizeHeight : ""
        Accessible.name: qsTr("Resize height")
    }

    // Sends the chosen resize once it is one the service takes: scale with one side, the
    // others with both.
    function apply() {
        const method = resizeBox.currentValue
        const width = parseInt(resizeWidthField.text) || 0
        const height = parseInt(resizeHeightField.text) || 0
        if (Settings.setResize(method, width, height)) {
            note.text = ""
            return
        }
        if (method === "scale")
            note.text = qsTr("Scale takes one side: a width or a height")
        else if (width > 0 || height > 0)
            note.text = qsTr("This takes both a width and a height")
    }
}
