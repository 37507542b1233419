import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// The application shell: the window, the inner application frame, and the toast layer above both.
ApplicationWindow {
    id: window

    // Files handed over on the command line, added through the add-files flow once shown.
    property list<url> initialFiles

    title: "quillby"
    width: 900
    height: 600
    minimumWidth: 520
    minimumHeight: 320
    visible: true
    Material.theme: Material.Light

    MyApp {
        anchors.fill: parent
        initialFiles: window.initialFiles
    }

    ToastLayer {
        anchors.fill: parent
    }
}
