// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Templates as T
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The app's flat button, in the Material style's look and metrics: its text (and icon) in the
// style's button font on a clear ground that the style's ripple tints on hover, keyboard focus
// and press. The style's own Button also carries a raised button's shadow effect, whose files
// would be compiled before the first frame although a flat button never shows one.
T.Button {
    id: control

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)

    flat: true
    topInset: 6
    bottomInset: 6
    padding: 12
    horizontalPadding: 8
    spacing: 6

    icon.width: 24
    icon.height: 24
    icon.color: enabled ? Material.foreground : Material.hintTextColor

    contentItem: IconLabel {
        spacing: control.spacing
        mirrored: control.mirrored
        display: control.display
        icon: control.icon
        text: control.text
        font: control.font
        color: control.enabled ? control.Material.foreground : control.Material.hintTextColor
    }

    background: Rectangle {
        implicitWidth: 64
        implicitHeight: control.Material.buttonHeight
        radius: 2
        color: "transparent"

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
