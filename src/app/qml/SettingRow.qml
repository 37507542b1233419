// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls

// A settings row below the two path rows: its controls start under the output path field
// (fieldX), its label ends where "Output Path:" ends, both centred on the row.
Item {
    id: row

    property alias label: labelText.text
    property real fieldX
    property alias spacing: controlLine.spacing
    default property alias controls: controlLine.data
    // The controls' row.
    readonly property Row line: controlLine
    // A short line at the row's bottom right, shown while it has text.
    property alias note: noteLabel

    width: parent ? parent.width : 0
    height: 65

    Label {
        id: labelText
        anchors.right: controlLine.left
        anchors.rightMargin: 5
        anchors.verticalCenter: parent.verticalCenter
    }
    Row {
        id: controlLine
        x: row.fieldX
        anchors.verticalCenter: parent.verticalCenter
    }
    Label {
        id: noteLabel
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.bottom: parent.bottom
        font.pixelSize: 11
        visible: text.length > 0
    }
}
