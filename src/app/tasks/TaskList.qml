// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// The home screen's rows, one ImageTaskCell per task. The page makes it with its first task,
// so a start with none compiles no row.
ListView {
    id: list
    objectName: "taskList"

    // Whose tasks are shown, and who is asked to run one again.
    required property TinyImageInfoController controller

    // A finished row was opened: its output beside its original.
    signal compareRequested(string originalPath, string outputPath, string quality)

    visible: count > 0
    model: controller.taskList
    spacing: 15
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}
    // Tab reaches the current row (the row itself is in the Tab chain, not the list, so
    // Shift+Tab from a row's button leaves the list instead of coming back to the
    // button); the arrows move between rows and Enter opens one.
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Tasks")
    Accessible.description: qsTr("Up and Down move between the files; Enter on a compressed one shows it "
                                 + "beside its original")
    // The row the arrows moved to comes whole into sight.
    onCurrentIndexChanged: if (currentIndex >= 0) positionViewAtIndex(currentIndex, ListView.Contain)

    // New rows come into sight as they are added, the first of them at the top (a batch longer
    // than the view shows its beginning, a row or two just scroll in at the end), unless the
    // user scrolled away: then the list stays where it was put until it is taken back to the end.
    property bool following: true
    property bool _following: false // the list is moving itself
    property int _firstNew: -1
    onContentYChanged: if (!_following) following = atYEnd
    Connections {
        target: list.model
        function onRowsInserted(parent, first, last) {
            if (list._firstNew < 0 || first < list._firstNew)
                list._firstNew = first
            Qt.callLater(list._followNewRows)
        }
    }
    function _followNewRows() {
        const first = _firstNew
        _firstNew = -1
        if (!following || first < 0 || first >= count)
            return
        _following = true
        positionViewAtIndex(first, ListView.Beginning)
        _following = false
    }

    delegate: ImageTaskCell {
        width: ListView.view.width
        viewModel: model
        onRetryRequested: list.controller.retryTask(index)
        onCompressAgainRequested: list.controller.compressAgain(index)
        onShowInFolderRequested: FileManager.showItem(model.outputPath)
        onActivated: {
            ListView.view.currentIndex = index
            if (canCompare)
                list.compareRequested(model.filePath, model.outputPath, model.qualityText)
        }
    }
}
