// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// One kind of metadata to keep.
CheckBox {
    Accessible.name: qsTr("Keep metadata: %1").arg(text)
    FocusRing {}
}
