// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import Quillby

// A short text under a setting's controls. "plain" is a lesser line; "good" and "bad" say how
// something went (a key accepted, a value refused) in colour, and on the light page lie on a
// pale box of their own, where alone they would not read.
Label {
    id: note

    property string tone: "plain"
    readonly property bool boxed: tone !== "plain" && Theme.noteBackground.a > 0

    // As wide as its words, up to its column's width, where it wraps.
    width: Math.min(implicitWidth, parent ? parent.width : implicitWidth)
    wrapMode: Text.Wrap
    font.pixelSize: 12
    visible: text.length > 0
    color: tone === "bad" ? Theme.keyRefused : tone === "good" ? Theme.keyAccepted : Theme.secondaryText
    leftPadding: boxed ? 6 : 0
    rightPadding: leftPadding
    topPadding: boxed ? 3 : 0
    bottomPadding: topPadding
    background: Rectangle {
        visible: note.boxed
        radius: 4
        color: Theme.noteBackground
    }
}
