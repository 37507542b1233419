// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Quillby

// The settings sheet: slides up from the window's bottom edge over a dimmed window, with
// a title and a close button above rows that scroll (wheel, drag, Page Up/Down, the arrow keys
// where no control takes them); a fade with "More settings below" shows while rows lie below.
// The close button, a press on the dimmed area or Escape close it, storing what is being
// edited first. Each opening builds a new BottomSettingView, which fills itself from the
// settings store. Tab stays inside it; on closing, the keyboard goes back to what had it.
Popup {
    id: sheet

    // The content while the sheet is open, else null.
    readonly property BottomSettingView view: loader.item
    // Opened because files came with no key: the content offers this computer instead.
    property bool offerLocal: false
    signal localChosen()
    // Scrolls the content so the item shows.
    function reveal(item) {
        scroller._reveal(item)
    }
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
    // The whole content where the window has room, leaving a strip of the dimmed window to
    // press; the rest scrolls.
    height: parent ? Math.min(header.height + (loader.item ? loader.item.height : 600), parent.height - 48) : 600
    padding: 0
    // Not modal: in the app's window Qt 6.4 drops the wheel events meant for a modal popup's
    // rows (seen under X11; the compare view meets the same). The dimmed window beneath takes
    // every press instead, and a press there closes the sheet.
    modal: false
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    Overlay.modeless: Rectangle {
        objectName: "sheetDim"
        color: Theme.dim
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            onPressed: sheet.close()
            onWheel: function (wheel) { wheel.accepted = true }
        }
    }
    background: Rectangle { color: Theme.surface }

    // The slide-in wrote y: from now on it follows the sheet's height again (its rows are
    // filled, and grow, after it opened).
    onOpened: y = Qt.binding(() => parent ? parent.height - height : 0)

    // What is being edited is stored before the content goes away.
    onAboutToHide: {
        if (view)
            view.commit()
    }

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

    contentItem: Item {
        // The title and the close button stay put; the rows scroll under them.
        Item {
            id: header
            objectName: "sheetHeader"
            width: parent.width
            height: 56

            Label {
                id: title
                objectName: "sheetTitle"
                x: 24
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - x - closeButton.width - 16
                elide: Text.ElideRight
                text: qsTr("Settings")
                color: Theme.text
                font.pixelSize: 20
                font.weight: Font.DemiBold
                Accessible.role: Accessible.Heading
            }
            FlatButton {
                id: closeButton
                objectName: "sheetCloseButton"
                anchors.right: parent.right
                anchors.rightMargin: 8
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                Accessible.name: qsTr("Close settings")
                onClicked: sheet.close()

                // A cross, drawn: no icon file to load.
                Repeater {
                    model: [45, -45]
                    delegate: Rectangle {
                        required property int modelData
                        anchors.centerIn: parent
                        width: 18
                        height: 2
                        radius: 1
                        rotation: modelData
                        color: Theme.text
                    }
                }
                FocusRing {}
            }
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: 1
                color: Theme.outline
                opacity: scroller.contentY > 0 ? 1 : 0
            }
        }

        Flickable {
            id: scroller
            objectName: "sheetScroller"
            anchors.top: header.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            contentWidth: width
            contentHeight: loader.height
            boundsBehavior: Flickable.StopAtBounds
            // Whether more of the content lies below what shows.
            readonly property bool moreBelow: contentHeight - contentY - height > 1
            ScrollBar.vertical: ScrollBar {
                policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            }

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
                // Clear of the hint that covers the bottom edge.
                const bottom = top + item.height + 2 * margin + moreHint.height
                if (top < contentY)
                    contentY = Math.max(0, top)
                else if (bottom > contentY + height)
                    contentY = Math.max(0, Math.min(contentHeight - height, bottom - height))
            }
            // By a page, a step or to either end, as a page scrolls.
            function scrollBy(delta) {
                contentY = Math.max(0, Math.min(contentHeight - height, contentY + delta))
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

        // A fade and a line that say more follows, until the end shows; a press scrolls on.
        Item {
            id: moreHint
            objectName: "moreBelowHint"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 44
            visible: scroller.moreBelow

            Rectangle {
                anchors.fill: parent
                gradient: Gradient {
                    GradientStop { position: 0; color: "transparent" }
                    GradientStop { position: 0.7; color: Theme.surface }
                }
            }
            Label {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 6
                text: qsTr("More settings below ▾")
                color: Theme.secondaryText
                font.pixelSize: 12
            }
            MouseArea {
                anchors.fill: parent
                onClicked: scroller.scrollBy(scroller.height * 0.8)
            }
        }

        // Keys no control takes scroll the sheet.
        Keys.onPressed: function (event) {
            const page = scroller.height * 0.9
            if (event.key === Qt.Key_PageDown)
                scroller.scrollBy(page)
            else if (event.key === Qt.Key_PageUp)
                scroller.scrollBy(-page)
            else if (event.key === Qt.Key_Down)
                scroller.scrollBy(40)
            else if (event.key === Qt.Key_Up)
                scroller.scrollBy(-40)
            else if (event.key === Qt.Key_End && (event.modifiers & Qt.ControlModifier))
                scroller.scrollBy(scroller.contentHeight)
            else if (event.key === Qt.Key_Home && (event.modifiers & Qt.ControlModifier))
                scroller.scrollBy(-scroller.contentHeight)
            else
                return
            event.accepted = true
        }
    }
}
