// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick.Dialogs
import Quillby

// The file chooser of the add-files flow where the desktop portal runs: the desktop's own,
// several pictures at once, starting where the last one was accepted (Pictures the first
// time). Without the portal the flow uses PictureChooser (Qt's own takes one file at a time).
FileDialog {
    objectName: "fileDialog"
    title: qsTr("Add Files")
    fileMode: FileDialog.OpenFiles
    nameFilters: FileChoosers.pictureFilters()
    currentFolder: FileChoosers.startFolder
    onAccepted: FileChoosers.chose(selectedFiles.length > 0 ? selectedFiles[0] : currentFolder)
}
