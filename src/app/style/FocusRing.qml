// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// The ring around a control that has the keyboard, drawn just outside what the control paints
// (its background, else the control). Declared inside the control; for a Control it shows on
// visualFocus only (Tab, Shift+Tab, a shortcut, not a click), for a plain item on activeFocus.
Rectangle {
    id: ring
    objectName: "focusRing"

    // The control's own corner radius, when it has round corners.
    property real controlRadius: 4
    readonly property real gap: 3

    readonly property Item _frame: parent ? (parent.background || parent) : null

    anchors.fill: _frame
    anchors.margins: -gap
    z: 100
    radius: controlRadius + gap
    color: "transparent"
    border.color: Theme.focusRing
    border.width: 2
    visible: parent ? (parent.visualFocus ?? parent.activeFocus) : false
}
