// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import Quillby

// The one button that stands out on its row: the flat button's metrics and ripple on a filled
// ground of the theme's. The style's raised button draws its ground through a shadow effect,
// which Qt Quick's software renderer does not run, so there it showed its words alone, like a
// label.
FlatButton {
    id: control

    flat: false

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? Theme.filledButtonText : control.Material.hintTextColor
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: control.Material.buttonHeight
        radius: 2
        color: control.enabled ? Theme.filledButton : control.Material.buttonDisabledColor

        Ripple {
            width: parent.width
            height: parent.height
            clipRadius: 2
            anchor: control
            pressed: control.pressed
            active: control.enabled && (control.down || control.visualFocus || control.hovered)
            color: control.Material.rippleColor
        }
    }
}
