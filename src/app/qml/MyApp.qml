import QtQuick
import QtQuick.Controls.Material

// The inner application frame: the light theme with the home page as its only screen.
Item {
    id: app

    property list<url> initialFiles
    readonly property alias controller: home.controller

    Material.theme: Material.Light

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
