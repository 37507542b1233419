// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import Quillby

// One toast: a rounded box with its text, one of the toast layer's stack. It fades in, stays
// about two seconds, fades out and destroys itself; the same text coming again meanwhile is
// counted ("invalid image file (3)") and starts that time over. Screen readers hear it as an
// alert when it is shown. It takes no input of any kind, so clicks and hovers reach whatever
// lies beneath it.
Rectangle {
    id: toast

    // The message, and how many times it came while this toast showed it.
    property string text
    property int count: 1
    readonly property string shownText: count > 1 ? text + " (" + count + ")" : text
    // What the toast must fit in (the window), keeping margin to its edges on every side.
    property Item area: parent
    // Set once it starts ending: the same text then makes a new toast.
    property bool ending: false

    readonly property int margin: 50
    readonly property int padding: 15
    // Milestones of the timeline, in ms after the toast entered (or came again).
    readonly property int fadeInAt: 30
    readonly property int fadeOutAt: 2050
    readonly property int removeAt: 2300
    readonly property int fadeDuration: 250

    // The same text again: counted, and shown for the full time from now.
    function repeat() {
        ++count
        timeline.restart()
    }

    // Centred across the stack, which is as wide as the window.
    x: parent ? Math.round((parent.width - width) / 2) : 0
    width: label.width + 2 * padding
    height: label.height + 2 * padding
    radius: 10
    color: Theme.toastBackground
    opacity: 0

    Accessible.role: Accessible.AlertMessage
    Accessible.name: shownText

    Text {
        id: label
        readonly property real maxWidth: Math.max(0, (toast.area ? toast.area.width : 0) - 2 * (toast.margin + toast.padding))
        readonly property real maxHeight: Math.max(0, (toast.area ? toast.area.height : 0) - 2 * (toast.margin + toast.padding))

        x: toast.padding
        y: toast.padding
        // A wrapping Text reports a wider implicit width than its longest line needs.
        width: Math.min(Math.ceil(natural.implicitWidth), maxWidth)
        height: Math.min(implicitHeight, maxHeight)
        text: toast.shownText
        color: Theme.toastText
        font.pixelSize: 15
        font.weight: Font.Normal
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        wrapMode: Text.Wrap
        elide: Text.ElideRight
        textFormat: Text.PlainText
        // The toast itself speaks for it.
        Accessible.ignored: true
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
        id: timeline
        running: true
        PauseAnimation { duration: toast.fadeInAt }
        // From wherever a repeat found it: a fading toast comes back.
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
        ScriptAction {
            script: {
                toast.ending = true
                // Hidden at once, so the stack closes up now, not at the deferred deletion.
                toast.visible = false
                toast.destroy()
            }
        }
    }
}
