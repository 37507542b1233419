// SPDX-License-Identifier: GPL-3.0-or-later
import QtQuick.Dialogs

// A folder chooser: the folder to search for images, or the one to watch.
FolderDialog {}
