// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillby

// "Quality:" on this computer: a preset, or a level of its own from 1 to 100; and what the
// choice of engine makes of it (TinyPNG has one quality of its own).
SettingRow {
    id: row

    property alias presetBox: presetBox
    property alias levelBox: levelBox
    readonly property string stored: String(Settings.quality)
    readonly property bool custom: SettingChoices.of("quality").every(choice => choice.value !== stored)

    setting: "quality"
    note.objectName: "qualityNote"
    note.text: Settings.engine === "tinypng"
               ? qsTr("TinyPNG has one quality of its own: this applies only to pictures compressed on this computer.")
               : Settings.engine === "auto" && SettingChoices.qualityLevel(stored) >= SettingChoices.qualityLevel("high")
                 ? qsTr("Under Automatic, High and above are compressed on this computer.") : ""

    ChoiceBox {
        id: presetBox
        objectName: "qualityBox"
        model: SettingChoices.of("quality").concat([{ value: "custom", text: qsTr("Level of my own") }])
        chosen: row.custom ? "custom" : row.stored
        Accessible.name: qsTr("Quality")
        Accessible.description: qsTr("How close to the original a picture compressed on this computer looks")
        onActivated: Settings.quality = currentValue === "custom" ? String(levelBox.value) : currentValue
    }
    SpinBox {
        id: levelBox
        objectName: "qualityLevelBox"
        visible: row.custom
        from: SettingChoices.minimum("quality")
        to: SettingChoices.maximum("quality")
        value: SettingChoices.qualityLevel(row.stored)
        editable: true
        height: 50
        topPadding: 0
        bottomPadding: 0
        Accessible.name: qsTr("Quality level")
        Accessible.description: qsTr("From %1 (smallest files) to %2 (lossless)").arg(from).arg(to)
        T.ToolTip.visible: hovered
        T.ToolTip.delay: 800
        T.ToolTip.text: Accessible.description
        background: FieldOutline {
            control: levelBox
            implicitWidth: 150
            implicitHeight: 50
        }
        onValueModified: Settings.quality = String(value)
    }
}
