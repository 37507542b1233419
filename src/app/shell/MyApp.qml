// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Material
import Quillby

// The inner application frame: the app's theme (light or dark) with the home page as its only screen.
Item {
    id: app

    property list<url> initialFiles
    readonly property alias controller: home.controller

    Material.theme: Theme.dark ? Material.Dark : Material.Light

    function openFiles(urls) {
        home.addPaths(urls)
    }

    // Once the window is on screen.
    function start() {
        home.start()
    }

    MyHomePage {
        id: home
        anchors.fill: parent
        initialFiles: app.initialFiles
        startWhenCompleted: false
    }
}
