import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

ApplicationWindow {
    id: window
    title: "quillby"
    width: 900
    height: 600
    visible: true
    Material.theme: Material.Light
}
