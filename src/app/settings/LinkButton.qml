// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Material
import Quillby

// The settings sheet's plain underlined text button. The line is an item of its own rather than
// the font's underline: Qt Quick's software renderer lost a text's underline whenever the
// button's hover tint beneath it was drawn again.
FlatButton {
    id: link

    font.capitalization: Font.MixedCase
    Material.foreground: Theme.linkText

    FontMetrics {
        id: metrics
        font: link.font
    }

    Rectangle {
        objectName: "linkUnderline"
        // Under the text, which the button centres in its content.
        x: link.contentItem.x + (link.contentItem.width - width) / 2
        y: Math.round(link.contentItem.y + (link.contentItem.height + metrics.ascent - metrics.descent) / 2
                      + metrics.underlinePosition)
        width: Math.min(link.contentItem.implicitWidth, link.contentItem.width)
        height: Math.max(1, Math.round(metrics.lineWidth))
        // As the button draws its words (FlatButton).
        color: link.enabled ? link.Material.foreground : link.Material.hintTextColor
    }

    FocusRing {}
}
