// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick.Dialogs

// The file chooser of the add-files flow: several files at once.
FileDialog {
    objectName: "fileDialog"
    fileMode: FileDialog.OpenFiles
}
