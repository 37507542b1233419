// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillby

// An outlined drop-down of a setting's choices ({value, text} from SettingChoices), showing
// the chosen value. activated comes from the user only, never from the setting it shows.
ComboBox {
    id: box

    // The setting's value now.
    property string chosen

    anchors.verticalCenter: parent.verticalCenter
    width: 290
    height: 50
    topInset: 0
    bottomInset: 0
    textRole: "text"
    valueRole: "value"
    // count: the model's rows exist only once it is set.
    currentIndex: count > 0 ? indexOfValue(chosen) : -1
    Material.background: "transparent"
    Material.elevation: 0
    background: FieldOutline { control: box }
}
