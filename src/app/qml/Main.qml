import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window

// The application shell: the window, the inner application frame, and the toast layer above both.
ApplicationWindow {
    id: window

    // Files and folders handed over on the command line, added once shown.
    property list<url> initialFiles

    title: "quillby"
    width: 900
    height: 600
    minimumWidth: 520
    minimumHeight: 320
    visible: true
    Material.theme: Material.Light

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
}
