// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillby

// The modal settings sheet: slides up from the window's bottom edge over a dimmed window.
// A press on the dimmed area or Escape closes it; it cannot be dragged. Each opening builds a
// new BottomSettingView, which fills itself from the settings store. Tab stays inside it;
// on closing, the keyboard goes back to what had it before.
Popup {
    id: sheet

    // The content while the sheet is open, else null.
    readonly property BottomSettingView view: loader.item
    // Opened because files came with no key: the content offers this computer instead.
    property bool offerLocal: false
    signal localChosen()
    // The window controller's watched folders, listed at the end.
    property WatchedFolderModel watchedFolders: null

    // The item that had the keyboard when the sheet opened, and whether it showed its ring
    // (reached by Tab or a shortcut): it gets both back.
    property Item _returnFocus: null
    property bool _returnRing: false

    onAboutToShow: {
        _returnFocus = Overlay.overlay ? Overlay.overlay.Window.activeFocusItem : null
        _returnRing = !!_returnFocus && _returnFocus.visualFocus === true
    }
    onClosed: {
        if (_returnFocus) {
            _returnFocus.forceActiveFocus(_returnRing ? Qt.TabFocusReason : Qt.OtherFocusReason)
            // In an ApplicationWindow the popup has handed the keyboard back already, for a
            // reason that hides the ring.
            if (_returnRing)
                _returnFocus.focusReason = Qt.TabFocusReason
        }
        _returnFocus = null
        offerLocal = false
    }

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    // Nine rows of 65; the rest of the content (the watched folders) and everything in a
    // smaller window scrolls, leaving a strip of the dimmed window to press.
    readonly property int fullHeight: 9 * 65
    height: parent ? Math.min(fullHeight, parent.height - 48) : fullHeight
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: Theme.dim }
    background: Item {}

    enter: Transition {
        NumberAnimation {
            property: "y"
            from: sheet.parent ? sheet.parent.height : 0
            to: sheet.parent ? sheet.parent.height - sheet.height : 0
            duration: 200
            easing.type: Easing.OutCubic
        }
    }
    exit: Transition {
        NumberAnimation {
            property: "y"
            to: sheet.parent ? sheet.parent.height : 0
            duration: 150
            easing.type: Easing.InCubic
        }
    }

    contentItem: Flickable {
        id: scroller
        objectName: "sheetScroller"
        clip: true
        contentWidth: width
        contentHeight: loader.height
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        // In a short window, the control that Tab reaches scrolls into sight.
        readonly property Item _focused: Window.activeFocusItem
        on_FocusedChanged: _reveal(_focused)

        function _reveal(item) {
            let inside = item
            while (inside && inside !== loader)
                inside = inside.parent
            if (!inside || height <= 0)
                return
            const margin = 8
            const top = item.mapToItem(loader, 0, 0).y - margin
            const bottom = top + item.height + 2 * margin
            if (top < contentY)
                contentY = Math.max(0, top)
            else if (bottom > contentY + height)
                contentY = Math.max(0, Math.min(contentHeight - height, bottom - height))
        }

        Loader {
            id: loader
            width: parent.width
            active: sheet.visible
            sourceComponent: BottomSettingView {
                offerLocal: sheet.offerLocal
                onLocalChosen: sheet.localChosen()
                watchedFolders: sheet.watchedFolders
            }
        }
    }
}
