import QtQuick
import QtQuick.Controls
import Quillby

// The modal settings sheet: slides up from the window's bottom edge over a dimmed window.
// A press on the dimmed area or Escape closes it; it cannot be dragged. Each opening builds a
// new BottomSettingView, which fills itself from the settings store.
Popup {
    id: sheet

    // The content while the sheet is open, else null.
    readonly property BottomSettingView view: loader.item

    parent: Overlay.overlay
    x: 0
    y: parent ? parent.height - height : 0
    width: parent ? parent.width : 0
    height: 260 // the content's four rows
    padding: 0
    modal: true
    dim: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Overlay.modal: Rectangle { color: "#8a000000" }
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

    contentItem: Loader {
        id: loader
        active: sheet.visible
        sourceComponent: BottomSettingView {}
    }
}
