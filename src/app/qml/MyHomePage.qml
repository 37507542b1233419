import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Dialogs
import Quillby

// The home screen: the task list (or the empty state), the summary line and the three buttons.
Rectangle {
    id: page

    property list<url> initialFiles
    readonly property alias controller: controller

    color: "#607D8B"

    TinyImageInfoController {
        id: controller
    }

    Component.onCompleted: {
        Settings.initDefaultSavePath()
        if (initialFiles.length > 0)
            _addFiles(function (done) { done(page.initialFiles) })
    }

    // The add-files flow: both checks, then the dialog, then the ending filter.
    function _pickFiles() {
        _addFiles(_openFileDialog)
    }

    // The same checks and filter for files that come from elsewhere (the command line):
    // `chooseFiles(done)` calls `done(urls)` with the picked files.
    function _addFiles(chooseFiles) {
        controller.checkHaveApiKey().then(function (haveKey) {
            if (haveKey === null)
                return
            if (!haveKey) {
                _showSettingBottomSheet()
                Toaster.toastMessage("Please enter your TinyPNG Apikey")
                return
            }
            controller.checkHaveSavePath().then(function (havePath) {
                if (havePath === null)
                    return
                if (!havePath) {
                    _showSettingBottomSheet()
                    Toaster.toastMessage("Please choose your output path")
                    return
                }
                chooseFiles(function (urls) { controller.addPickedFiles(urls) })
            })
        })
    }

    function _openFileDialog(done) {
        // One dialog per flow, so overlapping flows never share one.
        const dialog = fileDialogComponent.createObject(page, { "done": done })
        dialog.open()
    }

    function _showSettingBottomSheet() {
        settingSheet.open()
    }

    function _openOutputFolder() {
        Settings.getSavePath().then(function (path) {
            if (path === null || path === undefined)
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
            property var done

            fileMode: FileDialog.OpenFiles
            onAccepted: {
                done(selectedFiles)
                destroy()
            }
            onRejected: {
                Toaster.toastMessage("Cancel Pick files")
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

        Label {
            id: summary
            objectName: "summary"

            anchors.left: parent.left
            anchors.leftMargin: 30
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            text: controller.taskCount + " task(s) saved " + controller.savedSize.toFixed(2) + "KB"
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
                objectName: "addFilesButton"
                iconSource: "qrc:/images/icons/add.png"
                toolTip: "Add Files"
                onClicked: page._pickFiles()
            }
        }
    }

    SettingSheet {
        id: settingSheet
        objectName: "settingSheet"
    }
}
