// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// Light, dark, or as the desktop is.
SettingRow {
    property alias box: appearanceBox

    label: qsTr("Appearance:")

    ChoiceBox {
        id: appearanceBox
        model: SettingChoices.appearances
        chosen: Settings.appearance
        Accessible.name: qsTr("Appearance")
        onActivated: Settings.appearance = currentValue
    }
}
