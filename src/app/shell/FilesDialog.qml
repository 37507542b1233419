// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick.Dialogs
import Quillby

// The file chooser of the add-files flow: several pictures at once, starting where the last
// one was accepted (Pictures the first time). The desktop's own through the portal where one
// runs; Qt's otherwise (Qt's portal dialog would fail to open there, showing nothing at all).
FileDialog {
    objectName: "fileDialog"
    title: qsTr("Add Files")
    fileMode: FileDialog.OpenFiles
    nameFilters: FileChoosers.pictureFilters()
    currentFolder: FileChoosers.startFolder
    options: FileChoosers.portalFiles ? 0 : FileDialog.DontUseNativeDialog
    onAccepted: FileChoosers.chose(selectedFiles.length > 0 ? selectedFiles[0] : currentFolder)
}
