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
    readonly property var stored: SettingChoices.resizeParts(Settings.resize)

    setting: "resize"
    spacing: 8
    note.objectName: "resizeHint"
    note.tone: "bad"

    ChoiceBox {
        id: resizeBox
        objectName: "resizeBox"
        // The methods are the setting's choices; the value is the method of the stored text.
        setting: "resize"
        chosen: row.stored.method
        onActivated: row.apply()
    }
    component SideField: SheetTextField {
        preferredWidth: 90
        leftPadding: 10
        rightPadding: 10
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
        onEditingFinished: row.apply()
    }
    Row {
        spacing: 8
        visible: resizeBox.currentValue !== "off"

        SideField {
            id: resizeWidthField
            objectName: "resizeWidthField"
            placeholderText: qsTr("width")
            text: row.stored.width > 0 ? row.stored.width : ""
            Accessible.name: qsTr("Resize width")
        }
        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: "×"
        }
        SideField {
            id: resizeHeightField
            objectName: "resizeHeightField"
            placeholderText: qsTr("height")
            text: row.stored.height > 0 ? row.stored.height : ""
            Accessible.name: qsTr("Resize height")
        }
    }

    // Sends the chosen resize once it is one the service takes: scale with one side, the
    // others with both.
    function apply() {
        const method = resizeBox.currentValue
        const width = parseInt(resizeWidthField.text) || 0
        const height = parseInt(resizeHeightField.text) || 0
        const text = SettingChoices.resizeText(method, width, height)
        if (text.length > 0) {
            Settings.resize = text
            note.text = ""
            return
        }
        if (method === "scale")
            note.text = qsTr("Scale takes one side: a width or a height")
        else if (width > 0 || height > 0)
            note.text = qsTr("This takes both a width and a height")
    }
}
