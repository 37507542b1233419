// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// One row of the settings sheet's grid: the setting's label in the label column (as wide as
// the sheet's longest label, its text ending at the column's edge), its controls in the
// control column, wrapping onto more lines where they do not fit; in a narrow sheet
// (stacked) the label sits above its controls. Below them: a note, and anything a row adds.
Item {
    id: row

    // The declared setting's name: the label comes from it.
    property string setting
    property alias label: labelText.text
    // The label column's width (the sheet's longest label) and whether labels go above.
    property real labelWidth: labelText.implicitWidth
    property bool stacked: false
    readonly property real labelImplicitWidth: labelText.implicitWidth
    readonly property real controlX: stacked ? 0 : labelWidth + 16
    readonly property real controlWidth: Math.max(0, width - controlX)
    default property alias controls: controlLine.data
    property alias spacing: controlLine.spacing
    // The controls' line.
    readonly property Flow line: controlLine
    // Lines under the controls.
    property alias below: belowColumn.data
    // A short text under the controls, shown while it has text.
    property alias note: noteLabel
    readonly property Label labelItem: labelText

    width: parent ? parent.width : 0
    implicitHeight: content.y + content.height + 8
    height: implicitHeight

    Label {
        id: labelText
        objectName: "settingLabel"
        x: 0
        y: row.stacked ? 8 : 8 + Math.max(0, (50 - height) / 2)
        width: row.stacked ? row.width : row.labelWidth
        horizontalAlignment: row.stacked ? Text.AlignLeft : Text.AlignRight
        wrapMode: Text.Wrap
        color: Theme.text
        font.weight: row.stacked ? Font.DemiBold : Font.Normal
        text: row.setting.length > 0 ? SettingChoices.label(row.setting) : ""
    }
    Column {
        id: content
        x: row.controlX
        y: row.stacked ? labelText.y + labelText.height + 4 : 8
        width: row.controlWidth
        spacing: 4

        Flow {
            id: controlLine
            width: parent.width
            spacing: 12
        }
        SheetNote {
            id: noteLabel
            objectName: "settingNote"
        }
        Column {
            id: belowColumn
            width: parent.width
            spacing: 6
        }
    }
}
