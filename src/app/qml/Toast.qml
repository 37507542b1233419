import QtQuick

// One toast: a dark rounded box centred in its parent (the toast layer). It fades in, stays
// about two seconds, fades out and destroys itself. It takes no input of any kind, so
// clicks and hovers reach whatever lies beneath it.
Rectangle {
    id: toast

    property alias text: label.text
    // Free space kept to the window's edges on every side, and inside the box around the text.
    readonly property int margin: 50
    readonly property int padding: 15
    // Milestones of the timeline, in ms after the toast entered.
    readonly property int fadeInAt: 30
    readonly property int fadeOutAt: 2050
    readonly property int removeAt: 2300
    readonly property int fadeDuration: 250

    anchors.centerIn: parent
    width: label.width + 2 * padding
    height: label.height + 2 * padding
    radius: 10
    color: "#dd000000"
    opacity: 0

    Text {
        id: label
        readonly property real maxWidth: Math.max(0, (toast.parent ? toast.parent.width : 0) - 2 * (toast.margin + toast.padding))
        readonly property real maxHeight: Math.max(0, (toast.parent ? toast.parent.height : 0) - 2 * (toast.margin + toast.padding))

        x: toast.padding
        y: toast.padding
        // A wrapping Text reports a wider implicit width than its longest line needs.
        width: Math.min(Math.ceil(natural.implicitWidth), maxWidth)
        height: Math.min(implicitHeight, maxHeight)
        color: "#ffffff"
        font.pixelSize: 15
        font.weight: Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        textFormat: Text.PlainText
    }

    Text {
        id: natural
        visible: false
        text: label.text
        font: label.font
        textFormat: Text.PlainText
    }

    // Same ease-in curve for both fades: cubic Bezier (0.42, 0, 1, 1).
    readonly property var easeIn: [0.42, 0, 1, 1, 1, 1]

    SequentialAnimation {
        running: true
        PauseAnimation { duration: toast.fadeInAt }
        NumberAnimation {
            target: toast; property: "opacity"; to: 1
            duration: toast.fadeDuration
            easing.type: Easing.Bezier; easing.bezierCurve: toast.easeIn
        }
        PauseAnimation { duration: toast.fadeOutAt - toast.fadeInAt - toast.fadeDuration }
        NumberAnimation {
            target: toast; property: "opacity"; to: 0
            duration: toast.fadeDuration
            easing.type: Easing.Bezier; easing.bezierCurve: toast.easeIn
        }
        PauseAnimation { duration: toast.removeAt - toast.fadeOutAt - toast.fadeDuration }
        ScriptAction { script: toast.destroy() }
    }
}
