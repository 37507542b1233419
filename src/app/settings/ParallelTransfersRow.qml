// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Quillby

// How many files are on the network at once: Automatic (below the fixed counts: the count
// follows how the service copes) or a fixed number.
SettingRow {
    id: row

    property alias box: parallelTransfersBox
    readonly property int automatic: SettingChoices.defaultValue("parallelTransfers")
    readonly property int lowest: SettingChoices.minimum("parallelTransfers")
    readonly property int highest: SettingChoices.maximum("parallelTransfers")

    setting: "parallelTransfers"

    SpinBox {
        id: parallelTransfersBox
        objectName: "parallelTransfersBox"
        // Automatic sits just below the lowest fixed count.
        from: row.lowest - 1
        to: row.highest
        value: Settings.parallelTransfers === row.automatic ? from : Settings.parallelTransfers
        editable: true
        textFromValue: function (value, locale) {
            return value < row.lowest ? qsTr("Automatic") : Number(value).toLocaleString(locale, "f", 0)
        }
        valueFromText: function (text, locale) {
            const typed = text.trim()
            if (typed === "" || !/^[0-9]/.test(typed))
                return from
            return Number.fromLocaleString(locale, typed)
        }
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,2}|[^0-9]{0,24}/ }
        Accessible.name: qsTr("Parallel transfers")
        Accessible.description: qsTr("Automatic, or a fixed number from %1 to %2").arg(row.lowest).arg(row.highest)
        // The keyboard goes to the text inside, which is what a screen reader then reads.
        Component.onCompleted: {
            contentItem.Accessible.name = Accessible.name
            contentItem.Accessible.description = Accessible.description
        }
        T.ToolTip.visible: hovered
        T.ToolTip.delay: 800
        T.ToolTip.text: qsTr("Automatic follows how fast the service answers; or a fixed %1 to %2")
                      .arg(row.lowest).arg(row.highest)
        // An outlined box like the fields above, its number centred between the
        // buttons (the style's own padding leaves room for an underline instead).
        height: 50
        topPadding: 0
        bottomPadding: 0
        background: FieldOutline {
            control: parallelTransfersBox
            implicitWidth: 180
            implicitHeight: 50
        }
        // valueModified comes from the user only, never from the setting it shows.
        onValueModified: Settings.parallelTransfers = value < row.lowest ? row.automatic : value
    }
}
