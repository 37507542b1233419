// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// The metadata the service keeps in outputs (free of charge).
SettingRow {
    label: qsTr("Keep metadata:")

    PreserveBox {
        objectName: "preserveCopyright"
        text: qsTr("Copyright")
        checked: Settings.preserveCopyright
        onToggled: Settings.preserveCopyright = checked
    }
    PreserveBox {
        objectName: "preserveCreation"
        text: qsTr("Creation date")
        checked: Settings.preserveCreation
        onToggled: Settings.preserveCreation = checked
    }
    PreserveBox {
        objectName: "preserveLocation"
        text: qsTr("Location (JPEG)")
        checked: Settings.preserveLocation
        onToggled: Settings.preserveLocation = checked
    }
}
