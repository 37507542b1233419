// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Tooltips are attached as the templates' ToolTip: the same tooltip, shown in the style's look,
// without compiling the style's ToolTip file for the first frame.
import QtQuick.Templates as T
import Quillby

// One of the home screen's round buttons, with its tooltip on hover or keyboard focus. It paints
// its own face and glyph, so it takes nothing of the style's round button but its behaviour.
T.RoundButton {
    id: button

    // Which of the home screen's glyphs it shows (GlyphIcon.Add, .FolderOpen, ...).
    property int glyph: GlyphIcon.Add
    // What the button does, as the tooltip and screen readers say it.
    property string toolTip
    // Its keyboard shortcut (from AppShortcuts), named in the tooltip; empty for none.
    property string shortcut
    // False while something lies over the page (a chooser): the pointer left on the button
    // would keep its tooltip over it.
    property bool tipShown: true

    width: 56
    height: 56
    padding: 0
    // The face is larger than the button by the room its shadow needs.
    topInset: -face.margin
    bottomInset: -face.margin
    leftInset: -face.margin
    rightInset: -face.margin
    display: AbstractButton.IconOnly
    // One painted picture instead of the style's layered face and shader shadows. Hover,
    // keyboard focus and press tint it as the style's face does, one ripple colour each.
    background: RaisedDisc {
        id: face
        objectName: "face"
        color: {
            let colour = Theme.buttonBackground
            if (button.hovered || button.visualFocus)
                colour = Qt.tint(colour, button.Material.rippleColor)
            if (button.down)
                colour = Qt.tint(colour, button.Material.rippleColor)
            return colour
        }
    }
    // Painted, not a picture: no image plugins before the first frame. Its ink follows the
    // theme, legible on either button colour.
    contentItem: GlyphIcon {
        objectName: "glyph"
        glyph: button.glyph
        color: Theme.buttonIcon
    }
    // A keyboard user cannot hover: the tooltip shows on Tab as well.
    T.ToolTip.visible: tipShown && (hovered || visualFocus)
    T.ToolTip.delay: 500
    T.ToolTip.text: shortcut ? AppShortcuts.withKey(toolTip, shortcut) : toolTip
    Accessible.role: Accessible.Button
    Accessible.name: toolTip
    Accessible.description: shortcut ? qsTr("Shortcut %1").arg(shortcut) : ""

    FocusRing {
        controlRadius: button.width / 2
    }
}
