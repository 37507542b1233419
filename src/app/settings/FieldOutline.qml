// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// The box of a settings field, choice or count; with the keyboard in it, the focus ring.
Rectangle {
    required property Item control
    color: "transparent"
    radius: 4
    border.width: control.activeFocus ? 2 : 1
    border.color: control.activeFocus ? Theme.focusRing : Theme.outline
}
