// SPDX-License-Identifier: GPL-3.0-or-later
pragma Singleton
import QtQuick

// The window's keyboard shortcuts: the one list that the Shortcut items act on and the
// tooltips name, so the two cannot drift apart.
QtObject {
    readonly property string addFiles: "Ctrl+O"
    readonly property string addFolder: "Ctrl+Shift+O"
    readonly property string settings: "Ctrl+,"
    readonly property string stop: "Ctrl+."
    // The Stop key of keyboards that have one. Not StandardKey.Cancel: that is Escape, which
    // closes the sheet or the compare view and must never stop a batch.
    readonly property string stopKey: "Stop"
    readonly property string clearFinished: "Del"
    // Closes the settings sheet and the compare view (their own Escape handling).
    readonly property string close: "Esc"
    // Quits as closing the window does, from anywhere in the app.
    readonly property string quit: "Ctrl+Q"

    // "Add Files (Ctrl+O)": a tooltip that names its shortcut.
    function withKey(text, sequence) {
        return qsTr("%1 (%2)", "a text and its shortcut").arg(text).arg(sequence)
    }
}
