// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls.Material
import Quillby

// The settings sheet's plain underlined text button.
FlatButton {
    font.underline: true
    font.capitalization: Font.MixedCase
    Material.foreground: Theme.linkText

    FocusRing {}
}
