// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// Where outputs go, the suffix of those saved next to their originals, and whether they take
// their originals' dates.
SettingRow {
    property alias modeBox: outputModeBox
    property alias suffixField: outputSuffixField
    property alias keepDatesBox: keepDatesBox

    label: qsTr("Save outputs:")
    spacing: 12

    ChoiceBox {
        id: outputModeBox
        model: SettingChoices.outputModes
        chosen: Settings.outputMode
        Accessible.name: qsTr("Save outputs")
        onActivated: Settings.outputMode = currentValue
    }
    Label {
        anchors.verticalCenter: parent.verticalCenter
        visible: outputSuffixField.visible
        text: qsTr("Suffix:")
    }
    SheetTextField {
        id: outputSuffixField
        visible: outputModeBox.currentValue === "nextToOriginal"
        width: 130
        placeholderText: Settings.defaultOutputSuffix
        text: Settings.outputSuffix
        // The output stays beside its original: no folder separators.
        validator: RegularExpressionValidator { regularExpression: /[^\/\\]*/ }
        Accessible.name: qsTr("Suffix")
        Accessible.description: qsTr("Added to the name of an output saved next to its original")
        onTextEdited: Settings.outputSuffix = text
    }
    CheckBox {
        id: keepDatesBox
        objectName: "keepDates"
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("Keep file dates")
        checked: Settings.keepDates
        Accessible.name: text
        Accessible.description: qsTr("Each output takes its original's modified time")
        onToggled: Settings.keepDates = checked
        FocusRing {}
    }
}
