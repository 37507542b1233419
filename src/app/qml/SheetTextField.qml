// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// A short outlined text field beside a choice on a settings row.
TextField {
    id: field
    anchors.verticalCenter: parent.verticalCenter
    height: 50
    leftPadding: 12
    rightPadding: 12
    topPadding: 0
    bottomPadding: 0
    verticalAlignment: TextInput.AlignVCenter
    background: FieldOutline { control: field }
}
