// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// Where pictures are compressed: the service, this computer, or the service when it can.
SettingRow {
    property alias box: engineBox

    label: qsTr("Compress with:")

    ChoiceBox {
        id: engineBox
        model: SettingChoices.engines
        chosen: Settings.engine
        Accessible.name: qsTr("Compress with")
        Accessible.description: qsTr("Automatic uses TinyPNG when a key is stored, and this computer when none is, "
                                     + "when the month is used up or when the service cannot be reached")
        onActivated: Settings.engine = currentValue
    }
}
