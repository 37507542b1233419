// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
// Tooltips are attached as the templates' ToolTip: the same tooltip, shown in the style's look,
// without compiling the style's ToolTip file for the first frame.
import QtQuick.Templates as T
import Quillby

// The home screen: the task list (or the empty state), the summary line, the four buttons and
// the drop target that covers it all. It lies on the window's ground (Theme.background).
Item {
    id: page

    property list<url> initialFiles
    readonly property alias controller: controller
    readonly property alias flow: flow
    // False: the window calls start() once its first frame is shown.
    property bool startWhenCompleted: true

    TinyImageInfoController {
        id: controller
    }

    // The add-files, folder and key flows and their toasts; the page shows what it asks for.
    HomeFlow {
        id: flow
        controller: controller
        settings: Settings
        choosers: FileChoosers

        onSheetRequested: page.settingSheet().open()
        onSheetCloseRequested: page.settingSheet().close()
        onChooserRequested: function (chooser) { page._openChooser(chooser) }
        onFilesWaitingChanged: {
            if (settingSheetLoader.item)
                settingSheetLoader.item.offerLocal = flow.filesWaiting
        }
    }

    Component.onCompleted: {
        if (startWhenCompleted)
            start()
    }

    // The stored default output folder, the settings, then the files given at start.
    function start() {
        flow.start(initialFiles)
    }

    // Files and folders from elsewhere (dropped, the command line, another start).
    function addPaths(urls) {
        flow.addPaths(urls)
    }

    // One dialog per flow, so overlapping flows never share one. The dialogs' files are
    // compiled the first time one is asked for: the first frame needs no QtQuick.Dialogs.
    function _openChooser(chooser) {
        // The desktop's own chooser of files through the portal; else ours, as Qt's own takes one file.
        const file = chooser !== HomeFlow.Files ? "FolderChooser.qml"
                   : FileChoosers.portalFiles ? "FilesDialog.qml" : "PictureChooser.qml"
        const properties = chooser === HomeFlow.Folder ? {objectName: "folderDialog", title: qsTr("Add Folder")}
                         : chooser === HomeFlow.WatchedFolder ? {objectName: "watchFolderDialog", title: qsTr("Watch a folder")}
                         : {}
        const component = Qt.createComponent(file)
        if (component.status !== Component.Ready) {
            console.warn(component.errorString())
            return
        }
        const dialog = component.createObject(page, properties)
        ++page._openChoosers
        dialog.accepted.connect(function () {
            --page._openChoosers
            flow.chosen(chooser, chooser === HomeFlow.Files ? dialog.selectedFiles : [dialog.selectedFolder])
            dialog.destroy()
        })
        dialog.rejected.connect(function () {
            --page._openChoosers
            flow.cancelled(chooser)
            dialog.destroy()
        })
        dialog.open()
    }

    // Choosers open over the page: while one is, the page's tooltips stay hidden, even where
    // the pointer still rests on a button (a chooser opened by its shortcut).
    property int _openChoosers: 0
    readonly property bool _tipsShown: _openChoosers === 0

    // What each batch control can do now; the controls and their shortcuts follow these.
    readonly property bool _canStop: controller.runningTasks > 0
    readonly property bool _canRetry: controller.failedTasks > 0
    readonly property bool _canClear: controller.taskCount > controller.runningTasks
    // Set by the first task: the rows and the batch controls are made then, and kept.
    property bool _hadTasks: false

    // The sheet offers "Compress on this computer" while files wait for a key.
    Connections {
        target: settingSheetLoader.item
        function onLocalChosen() {
            flow.compressHere()
        }
        function onClosed() {
            flow.sheetClosed()
        }
        function onAboutToShow() {
            settingSheetLoader.item.offerLocal = flow.filesWaiting
        }
    }

    Connections {
        target: controller
        function onTaskCountChanged() {
            if (controller.taskCount === 0 || page._hadTasks)
                return
            page._hadTasks = true
            taskListLoader.setSource("TaskList.qml", {controller: controller})
        }
    }

    Connections {
        target: taskListLoader.item
        function onCompareRequested(originalPath, outputPath, quality) {
            page._showCompareView(originalPath, outputPath, quality)
        }
    }

    // The window's keys. None acts behind the open sheet or compare view: Qt holds back a
    // window's shortcuts while a modal popup, or one that Escape closes, is open. A text field
    // with the keyboard keeps the keys it edits with (Delete, letters) for itself.
    Shortcut {
        sequence: AppShortcuts.addFiles
        onActivated: flow.pickFiles()
    }
    Shortcut {
        sequence: AppShortcuts.addFolder
        onActivated: flow.pickFolder()
    }
    Shortcut {
        sequence: AppShortcuts.settings
        onActivated: page.settingSheet().open()
    }
    Shortcut {
        sequences: [AppShortcuts.stop, AppShortcuts.stopKey]
        enabled: page._canStop
        onActivated: controller.stop()
    }
    Shortcut {
        sequence: AppShortcuts.clearFinished
        enabled: page._canClear
        onActivated: controller.clearFinished()
    }

    Item {
        id: body

        anchors.fill: parent
        anchors.topMargin: 15
        anchors.bottomMargin: bottomBar.height

        // The rows, made with the first task and kept (TaskList.qml): a start with no task
        // compiles no row for its first frame.
        Loader {
            id: taskListLoader
            objectName: "taskListLoader"

            anchors.fill: parent
        }

        FlatButton {
            id: emptyState
            objectName: "emptyState"

            anchors.centerIn: parent
            visible: !(taskListLoader.item?.count > 0)
            text: qsTr("Add your file here")
            font.pixelSize: 20
            font.weight: Font.DemiBold
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.text
            onClicked: flow.pickFiles()
            T.ToolTip.visible: page._tipsShown && (hovered || visualFocus)
            T.ToolTip.delay: 500
            T.ToolTip.text: AppShortcuts.withKey(qsTr("Add Files"), AppShortcuts.addFiles)
            Accessible.name: text
            Accessible.description: qsTr("Opens a file chooser; shortcut %1").arg(AppShortcuts.addFiles)

            FocusRing {}
        }
    }

    Item {
        id: bottomBar

        // The batch controls sit beside the summary when they fit before the round buttons;
        // in a language with longer words they take a line of their own under it. Measured
        // against the four round buttons alone (4 × 56 + 3 × 15): the watch button beside them
        // shows only where there is room left, so it must not move the controls in turn.
        readonly property real roundButtonsLeft: width - 15 - 269
        readonly property bool controlsBeside: summaryColumn.x + summaryColumn.width + 15 + batchControls.width
                                               <= roundButtonsLeft - 15

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        // Follows where the batch controls are, not the choice alone, so the two never disagree.
        height: Math.max(80, batchControls.y + batchControls.height + 12)

        Column {
            id: summaryColumn
            x: 30
            y: bottomBar.controlsBeside ? (80 - height) / 2 : 12
            spacing: 2

            Label {
                id: summary
                objectName: "summary"
                color: Theme.text
                text: qsTr("%n task(s) saved %1KB", "", controller.taskCount).arg(Numbers.fixed(controller.savedSize, 2))
            }
            // The month's count as the service last told it; kept from the last run.
            Label {
                objectName: "compressionCount"
                visible: controller.compressionCount >= 0
                color: Theme.secondaryText
                font.pixelSize: 12
                text: qsTr("%n compressions this month", "", controller.compressionCount)
            }
            // How far the running batch is, with the time the rest should take.
            Label {
                objectName: "batchProgress"
                visible: text.length > 0
                color: Theme.text
                font.pixelSize: 12
                text: controller.batchProgress.text
            }
            // What the last batch with the service's options costs.
            Label {
                objectName: "costLine"
                visible: text.length > 0
                color: Theme.secondaryText
                font.pixelSize: 12
                text: controller.costText
            }
        }

        // Batch controls: only the ones that can do something are shown. None can before the
        // first task, so they are made with it (and kept), not for the first frame.
        Loader {
            id: batchControls
            // Under the summary, the first button's text lines up with it.
            x: bottomBar.controlsBeside ? summaryColumn.x + summaryColumn.width + 15 : summaryColumn.x - 8
            y: bottomBar.controlsBeside ? (80 - height) / 2 : summaryColumn.y + summaryColumn.height + 4
            active: page._hadTasks

            sourceComponent: Row {
                spacing: 0

                FlatButton {
                    objectName: "stopButton"
                    visible: page._canStop
                    text: qsTr("Stop")
                    Material.foreground: Theme.text
                    onClicked: controller.stop()
                    T.ToolTip.visible: page._tipsShown && (hovered || visualFocus)
                    T.ToolTip.delay: 500
                    T.ToolTip.text: AppShortcuts.withKey(text, AppShortcuts.stop)
                    Accessible.name: text
                    Accessible.description: qsTr("Stops the files still running; finished outputs are kept. Shortcut %1")
                                            .arg(AppShortcuts.stop)

                    FocusRing {}
                }
                FlatButton {
                    objectName: "retryFailedButton"
                    visible: page._canRetry
                    text: qsTr("Retry failed")
                    Material.foreground: Theme.text
                    onClicked: controller.retryFailed()
                    Accessible.name: text
                    Accessible.description: qsTr("Runs the failed and stopped files again")

                    FocusRing {}
                }
                FlatButton {
                    objectName: "clearFinishedButton"
                    visible: page._canClear
                    text: qsTr("Clear finished")
                    Material.foreground: Theme.text
                    onClicked: controller.clearFinished()
                    T.ToolTip.visible: page._tipsShown && (hovered || visualFocus)
                    T.ToolTip.delay: 500
                    T.ToolTip.text: AppShortcuts.withKey(text, AppShortcuts.clearFinished)
                    Accessible.name: text
                    Accessible.description: qsTr("Removes the rows of files that have ended. Shortcut %1")
                                            .arg(AppShortcuts.clearFinished)

                    FocusRing {}
                }
            }
        }

        Row {
            id: roundButtons
            anchors.right: parent.right
            anchors.rightMargin: 15
            anchors.verticalCenter: parent.verticalCenter
            spacing: 15

            // Beside the add buttons: a folder whose new pictures keep coming. Shown while it
            // has room beside the summary and the batch controls (the sheet offers it too).
            FlatButton {
                objectName: "watchFolderButton"
                anchors.verticalCenter: parent.verticalCenter
                visible: bottomBar.roundButtonsLeft - 15 - implicitWidth
                         > Math.max(summaryColumn.x + summaryColumn.width, batchControls.x + batchControls.width) + 10
                text: qsTr("Watch a folder…")
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.text
                onClicked: flow.pickWatchedFolder()
                T.ToolTip.visible: page._tipsShown && (hovered || visualFocus)
                T.ToolTip.delay: 500
                T.ToolTip.text: qsTr("New and changed pictures in the folder are compressed as they arrive")
                Accessible.name: qsTr("Watch a folder")
                Accessible.description: T.ToolTip.text

                FocusRing {}
            }
            HomeRoundButton {
                tipShown: page._tipsShown
                objectName: "openFolderButton"
                glyph: GlyphIcon.FolderOpen
                toolTip: qsTr("Open compress image folder")
                onClicked: flow.openOutputFolder()
            }
            HomeRoundButton {
                tipShown: page._tipsShown
                objectName: "settingsButton"
                glyph: GlyphIcon.Settings
                toolTip: qsTr("Setting path and apiKey")
                shortcut: AppShortcuts.settings
                onClicked: page.settingSheet().open()
            }
            HomeRoundButton {
                tipShown: page._tipsShown
                objectName: "addFolderButton"
                glyph: GlyphIcon.FolderAdd
                toolTip: qsTr("Add Folder")
                shortcut: AppShortcuts.addFolder
                onClicked: flow.pickFolder()
            }
            HomeRoundButton {
                tipShown: page._tipsShown
                objectName: "addFilesButton"
                glyph: GlyphIcon.Add
                toolTip: qsTr("Add Files")
                shortcut: AppShortcuts.addFiles
                onClicked: flow.pickFiles()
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

    // Made while a drag with files is over the window, so the first frame has none of it.
    Loader {
        objectName: "dropHighlightLoader"

        anchors.fill: parent
        anchors.margins: 10
        active: dropArea.containsDrag
        sourceComponent: Rectangle {
            objectName: "dropHighlight"
            radius: 12
            // A lighter blue-grey that covers the page: its texts would show through the hint.
            color: Theme.dropHighlight
            border.color: Theme.dropBorder
            border.width: 3

            Column {
                anchors.centerIn: parent
                spacing: 8

                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Drop images or folders")
                    color: Theme.text
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                }
                Label {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: qsTr("Folders are searched for PNG, JPEG and WebP images")
                    color: Theme.text
                    opacity: 0.85
                    font.pixelSize: 15
                }
            }
        }
    }

    function _showCompareView(originalPath, outputPath, quality) {
        compareView().open(originalPath, outputPath, quality)
    }

    // The sheet and the compare view are made the first time they are asked for, and kept:
    // the first frame shows neither. By file name, so their files (and the modules they
    // import) are compiled only then too.
    function settingSheet() {
        if (settingSheetLoader.status === Loader.Null)
            settingSheetLoader.setSource("SettingSheet.qml",
                                         {objectName: "settingSheet", watchedFolders: controller.watchedFolders})
        return settingSheetLoader.item
    }
    function compareView() {
        if (compareViewLoader.status === Loader.Null)
            compareViewLoader.setSource("CompareView.qml", {objectName: "compareView"})
        return compareViewLoader.item
    }

    Loader {
        id: settingSheetLoader
        objectName: "settingSheetLoader"
    }

    Loader {
        id: compareViewLoader
        objectName: "compareViewLoader"
    }
}
