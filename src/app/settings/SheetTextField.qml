// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// An outlined text field on a settings row, never wider than the row.
TextField {
    id: field

    // The width it takes where the row has room.
    property real preferredWidth: 200
    property real available: parent ? parent.width : preferredWidth

    width: Math.min(preferredWidth, available)
    height: 50
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    color: Theme.text
    background: FieldOutline { control: field }
}
