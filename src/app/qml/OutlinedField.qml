// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// A settings sheet text field inside its FieldBox, inset 5 units from the box's left edge.
TextField {
    x: 5
    width: 495
    height: 50
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    background: FieldOutline { control: parent }
}
