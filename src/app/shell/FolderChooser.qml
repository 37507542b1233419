// SPDX-License-Identifier: GPL-3.0-or-later
import QtQml
import QtQuick.Dialogs
import Quillby

// A folder chooser: the folder to search for images, to watch, or to put outputs in. It starts
// where a chooser was last accepted (Pictures the first time); the desktop's own through the
// portal where one runs that can choose folders, Qt's otherwise.
FolderDialog {
    currentFolder: FileChoosers.startFolder
    options: FileChoosers.portalFolders ? 0 : FolderDialog.DontUseNativeDialog
    // Qt's own chooser selects nothing inside a folder without sub-folders, and its Open waits
    // for a selection: with nothing selected the folder one is in counts as chosen, so an empty
    // folder can be chosen too.
    onCurrentFolderChanged: _chooseCurrentWhenNoneSelected()
    onSelectedFolderChanged: _chooseCurrentWhenNoneSelected()
    function _chooseCurrentWhenNoneSelected() {
        if (!FileChoosers.portalFolders && String(selectedFolder) === "" && String(currentFolder) !== "")
            selectedFolder = currentFolder
    }
    onAccepted: FileChoosers.chose(selectedFolder)
    // Made with a view that opens it later: the portal is asked by the time it opens.
    Component.onCompleted: FileChoosers.ask()
}
