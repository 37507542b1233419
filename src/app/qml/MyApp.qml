import QtQuick
import QtQuick.Controls.Material

// The inner application frame: the light theme with the home page as its only screen.
Item {
    id: app

    property list<url> initialFiles

    Material.theme: Material.Light

    MyHomePage {
        anchors.fill: parent
        initialFiles: app.initialFiles
    }
}
