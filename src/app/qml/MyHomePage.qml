import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillby

// The home screen: the task list (or the empty state), the summary line, the four buttons and
// the drop target that covers it all.
Rectangle {
    id: page

    property list<url> initialFiles
    readonly property alias controller: controller
    // False: the window calls start() once its first frame is shown.
    property bool startWhenCompleted: true

    color: "#607D8B"

    TinyImageInfoController {
        id: controller
    }

    Component.onCompleted: {
        if (startWhenCompleted)
            start()
    }

    // The stored default output folder, the settings, then the files given at start.
    function start() {
        Settings.initDefaultSavePath()
        Settings.load()
        if (initialFiles.length > 0)
            addPaths(initialFiles)
    }

    // The add-files flow: both checks, then the dialog, then the ending filter.
    function _pickFiles() {
        _whenReady(function () { _openDialog(fileDialogComponent) })
    }

    // The same checks, then a folder chooser; the folder is searched for images.
    function _pickFolder() {
        _whenReady(function () { _openDialog(folderDialogComponent) })
    }

    // Files and folders from elsewhere (dropped, the command line, another start): the same
    // checks, then folders are searched for images and files given by name are filtered.
    function addPaths(urls) {
        // A later start without files only brings the window forward.
        if (urls.length === 0)
            return
        // A copy: a drop's list ends with its event, before the checks answer.
        const given = []
        for (let i = 0; i < urls.length; ++i)
            given.push(urls[i])
        _whenReady(function () { controller.addInputs(given) })
    }

    // Runs `next` once a key and an output folder are stored; a missing one opens the sheet
    // with a toast saying which.
    function _whenReady(next) {
        controller.missingSetting().then(function (missing) {
            if (missing === null)
                return
            if (missing === "apiKey") {
                _showSettingBottomSheet()
                Toaster.toastMessage("Please enter your TinyPNG Apikey")
            } else if (missing === "savePath") {
                _showSettingBottomSheet()
                Toaster.toastMessage("Please choose your output path")
            } else {
                next()
            }
        })
    }

    // One dialog per flow, so overlapping flows never share one.
    function _openDialog(component) {
        component.createObject(page).open()
    }

    // A refused key or a used-up month stopped the batch: said once, with the way out.
    Connections {
        target: controller
        function onUploadsStopped(kind) {
            if (kind === ServiceFailure.KeyRefused) {
                Toaster.toastMessage("Your API key was refused")
                page._showSettingBottomSheet()
            } else if (kind === ServiceFailure.MonthlyLimit) {
                Toaster.toastMessage("Monthly limit reached")
            }
        }
    }

    // A setting that could not be saved is kept for this session; the user should know.
    Connections {
        target: Settings
        function onWriteFailed(why) {
            Toaster.toastMessage("Could not save the settings: " + why)
        }
    }

    function _showSettingBottomSheet() {
        settingSheet.open()
    }

    function _openOutputFolder() {
        controller.outputFolder().then(function (path) {
            if (path === null || path === undefined || path === "")
                return
            controller.createDirectory(path).then(function (folder) {
                if (folder === null || folder === undefined)
                    return
                HostActions.openFolder(path)
            })
        })
    }

    Component {
        id: fileDialogComponent

        FileDialog {
            fileMode: FileDialog.OpenFiles
            onAccepted: {
                controller.addPickedFiles(selectedFiles)
                destroy()
            }
            onRejected: {
                Toaster.toastMessage("Cancel Pick files")
                destroy()
            }
        }
    }

    Component {
        id: folderDialogComponent

        FolderDialog {
            objectName: "folderDialog"
            onAccepted: {
                controller.addInputs([selectedFolder])
                destroy()
            }
            onRejected: {
                Toaster.toastMessage("Cancel Pick folder")
                destroy()
            }
        }
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: 15
        anchors.bottomMargin: 80

        ListView {
            id: taskListView
            objectName: "taskList"

            anchors.fill: parent
            visible: count > 0
            model: controller.taskList
            spacing: 15
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: ImageTaskCell {
                width: ListView.view.width
                viewModel: model
                onRetryRequested: controller.retryTask(index)
                onCompressAgainRequested: controller.compressAgain(index)
            }
        }

        Button {
            id: emptyState
            objectName: "emptyState"

            anchors.centerIn: parent
            visible: taskListView.count === 0
            flat: true
            text: "Add your file here"
            font.pixelSize: 20
            font.weight: Font.DemiBold
            font.capitalization: Font.MixedCase
            Material.foreground: "white"
            onClicked: page._pickFiles()
        }
    }

    Item {
        id: bottomBar

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 80

        Column {
            id: summaryColumn
            anchors.left: parent.left
            anchors.leftMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Label {
                id: summary
                objectName: "summary"
                color: "white"
                text: controller.taskCount + " task(s) saved " + controller.savedSize.toFixed(2) + "KB"
            }
            // The month's count as the service last told it; kept from the last run.
            Label {
                objectName: "compressionCount"
                visible: controller.compressionCount >= 0
                color: "#CCFFFFFF"
                font.pixelSize: 12
                text: controller.compressionCount + " compressions this month"
            }
        }

        // Batch controls: only the ones that can do something are shown.
        Row {
            anchors.left: summaryColumn.right
            anchors.leftMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            spacing: 0

            Button {
                objectName: "stopButton"
                visible: controller.runningTasks > 0
                flat: true
                text: "Stop"
                Material.foreground: "white"
                onClicked: controller.stop()
            }
            Button {
                objectName: "retryFailedButton"
                visible: controller.failedTasks > 0
                flat: true
                text: "Retry failed"
                Material.foreground: "white"
                onClicked: controller.retryFailed()
            }
            Button {
                objectName: "clearFinishedButton"
                visible: controller.taskCount > controller.runningTasks
                flat: true
                text: "Clear finished"
                Material.foreground: "white"
                onClicked: controller.clearFinished()
            }
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            spacing: 15

            HomeRoundButton {
                objectName: "openFolderButton"
                iconSource: "qrc:/images/icons/folder_open.png"
                toolTip: "Open compress image folder"
                onClicked: page._openOutputFolder()
            }
            HomeRoundButton {
                objectName: "settingsButton"
                iconSource: "qrc:/images/icons/settings.png"
                toolTip: "Setting path and apiKey"
                onClicked: page._showSettingBottomSheet()
            }
            HomeRoundButton {
                objectName: "addFolderButton"
                iconSource: "qrc:/images/icons/folder_add.png"
                toolTip: "Add Folder"
                onClicked: page._pickFolder()
            }
            HomeRoundButton {
                objectName: "addFilesButton"
                iconSource: "qrc:/images/icons/add.png"
                toolTip: "Add Files"
                onClicked: page._pickFiles()
            }
        }
    }

    // Files and folders dropped anywhere on the window take the same way as the command line's.
    DropArea {
        id: dropArea
        objectName: "dropArea"

        anchors.fill: parent
        onEntered: function (drag) {
            drag.accepted = drag.hasUrls
        }
        onDropped: function (drop) {
            if (!drop.hasUrls)
                return
            drop.acceptProposedAction()
            page.addPaths(drop.urls)
        }
    }

    Rectangle {
        id: dropHighlight
        objectName: "dropHighlight"

        anchors.fill: parent
        anchors.margins: 10
        visible: dropArea.containsDrag
        radius: 12
        // A lighter blue-grey that covers the page: its texts would show through the hint.
        color: "#78909C"
        border.color: "white"
        border.width: 3

        Column {
            anchors.centerIn: parent
            spacing: 8

            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Drop images or folders"
                color: "white"
                font.pixelSize: 26
                font.weight: Font.DemiBold
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Folders are searched for PNG, JPEG and WebP images"
                color: "white"
                opacity: 0.85
                font.pixelSize: 15
            }
        }
    }

    SettingSheet {
        id: settingSheet
        objectName: "settingSheet"
    }
}
