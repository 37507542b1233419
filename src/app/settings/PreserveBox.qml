// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// One flag of a flags setting (its value among the setting's comma-separated text).
CheckBox {
    id: box

    property string setting
    property string flag

    height: 50
    checked: String(Settings[setting]).split(",").indexOf(flag) >= 0
    text: SettingChoices.words(setting, flag)
    Accessible.name: qsTr("Keep metadata: %1").arg(text)
    onToggled: Settings[setting] = SettingChoices.withFlag(setting, Settings[setting], flag, checked)
    FocusRing {}
}
