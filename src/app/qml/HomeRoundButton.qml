import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// One of the home screen's three grey round buttons, with its tooltip on hover.
RoundButton {
    id: button

    property url iconSource
    property string toolTip

    width: 56
    height: 56
    padding: 0
    topInset: 0
    bottomInset: 0
    leftInset: 0
    rightInset: 0
    Material.background: "#9E9E9E"
    Material.elevation: 2
    icon.source: iconSource
    icon.width: 24
    icon.height: 24
    icon.color: "#212121"
    display: AbstractButton.IconOnly
    ToolTip.visible: hovered
    ToolTip.delay: 500
    ToolTip.text: toolTip
    Accessible.name: toolTip
}
