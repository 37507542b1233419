// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The most bytes an output made on this computer may take: the highest quality that fits.
SettingRow {
    id: row

    property alias field: sizeField

    setting: "maxSize"
    note.objectName: "sizeLimitNote"
    note.tone: "bad"

    SheetTextField {
        id: sizeField
        objectName: "sizeLimitField"
        preferredWidth: 180
        placeholderText: qsTr("no limit")
        text: Settings.maxSize
        Accessible.name: qsTr("Size limit")
        Accessible.description: qsTr("The most an output compressed on this computer may take, such as 500 KB; empty for no limit")
        onEditingFinished: {
            if (SettingChoices.accepts("maxSize", text)) {
                Settings.maxSize = text
                row.note.text = ""
            } else {
                row.note.text = qsTr("Write a size such as 500 KB or 2 MB, or leave it empty for no limit")
            }
        }
    }
    Label {
        height: 50
        verticalAlignment: Text.AlignVCenter
        color: Theme.secondaryText
        font.pixelSize: 12
        text: Settings.engine === "tinypng" ? qsTr("On this computer only") : ""
        visible: text.length > 0
    }
}
