// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quillby

// An outlined drop-down of a declared setting's choices ({value, text} from SettingChoices),
// showing and setting the setting's value. activated comes from the user only, never from
// the setting it shows. As wide as its longest choice, and never wider than its row.
ComboBox {
    id: box

    // The declared setting's name.
    property string setting
    // The value shown now.
    property string chosen: setting.length > 0 ? String(Settings[setting]) : ""
    // The widest the row lets it be.
    property real available: parent ? parent.width : 290

    width: Math.min(available, Math.max(180, implicitContentWidth + leftPadding + rightPadding + 8))
    height: 50
    topInset: 0
    bottomInset: 0
    textRole: "text"
    valueRole: "value"
    model: setting.length > 0 ? SettingChoices.of(setting) : []
    // count: the model's rows exist only once it is set.
    currentIndex: count > 0 ? indexOfValue(chosen) : -1
    Accessible.name: setting.length > 0 ? SettingChoices.label(setting).replace(/:$/, "") : ""
    Material.background: "transparent"
    Material.elevation: 0
    background: FieldOutline { control: box }
    // The field's width follows its longest choice, not the one shown.
    implicitContentWidthPolicy: ComboBox.WidestText
    onActivated: function (index) {
        if (setting.length > 0)
            Settings[setting] = valueAt(index)
    }
}
