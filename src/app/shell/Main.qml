// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Quillby

// The application shell: the window, the inner application frame, and the toast layer above both.
ApplicationWindow {
    id: window

    // Files and folders handed over on the command line, added once shown.
    property list<url> initialFiles

    title: "quillby"
    width: 900
    height: 600
    minimumWidth: 520
    // Room for the settings sheet and some of the dimmed window above it.
    minimumHeight: 420
    visible: true
    // The page's ground is the window's own: cleared, not painted over again by a rectangle.
    color: Theme.background
    Material.theme: Theme.dark ? Material.Dark : Material.Light

    // Ending while a batch runs: it stops the way Stop does (transfers aborted, unfinished
    // outputs removed, finished ones kept), then the app quits; adding the files again later
    // goes on where it stopped. Whatever is still running after a few seconds is dropped.
    property bool _quitting: false

    function shutDown() {
        if (app.controller.runningTasks === 0) {
            Qt.quit()
            return
        }
        _quitting = true
        app.controller.stop()
        quitAnyway.start()
    }

    onClosing: function (close) {
        if (app.controller.runningTasks > 0) {
            close.accepted = false
            shutDown()
        }
    }

    Connections {
        target: app.controller
        enabled: window._quitting
        function onRunningTasksChanged() {
            if (app.controller.runningTasks === 0)
                Qt.quit()
        }
    }

    // Everywhere, the sheet and the choosers included: it is the way out of the app.
    Shortcut {
        sequence: AppShortcuts.quit
        context: Qt.ApplicationShortcut
        onActivated: window.shutDown()
    }

    Timer {
        id: quitAnyway
        interval: app.controller.quitLimitMs
        onTriggered: Qt.quit()
    }

    // What the first frame does not need (the settings, the credential store, the files of
    // the command line) starts once it is on screen.
    Connections {
        id: firstFrame
        target: window
        function onFrameSwapped() {
            firstFrame.enabled = false
            // No popup opens before the first frame; the overlay is made when first asked for.
            softwarePopups.overlay = window.Overlay.overlay
            softwareRipples.window = window
            app.start()
        }
    }

    // Files and folders that a later start handed over: added like the command line's, and
    // the window comes to the front.
    function openFiles(urls) {
        if (visibility === Window.Minimized || visibility === Window.Hidden)
            showNormal()
        raise()
        requestActivate()
        app.openFiles(urls)
    }

    MyApp {
        id: app
        anchors.fill: parent
        initialFiles: window.initialFiles
    }

    ToastLayer {
        anchors.fill: parent
    }

    // Drop-down lists, menus and choosers keep their background under the software renderer.
    SoftwarePopups {
        id: softwarePopups
    }
    // Hover, focus and press tints where their controls are under the software renderer.
    SoftwareRipples {
        id: softwareRipples
    }
}
