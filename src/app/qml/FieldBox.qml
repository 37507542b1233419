// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick

// The fixed box a settings sheet field sits in.
Item {
    width: 500
    height: 50
}
