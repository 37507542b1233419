// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "OutputPlacement.h"

#include <QList>
#include <QString>

#include <optional>

// One folder whose new pictures are compressed as they arrive, with where its outputs go.
// The list is kept in the preference file as one JSON array:
//   [{"folder": "/home/me/Pictures/Export", "mode": "nextToOriginal", "suffix": ".min",
//     "output": ""}]
// An empty mode, suffix or output means the stored one of the same name at the time of use.
struct WatchedFolder
{
    QString folder;
    QString outputMode;   // an output mode's name ("outputFolder", "nextToOriginal", ...)
    QString outputSuffix;
    QString outputFolder;

    bool operator==(const WatchedFolder &other) const = default;

    // Where this folder's outputs go: the stored placement with this entry's own mode, suffix
    // and output folder over it. An output folder left empty is the stored one, when there is
    // one; beside the originals there is none. Folders come back absolute and clean.
    OutputPlacement placement(const OutputPlacement &stored, const std::optional<QString> &storedOutputFolder) const;

    // Entries that are not objects with a non-empty "folder" text are left out; a text that
    // is not a JSON array gives an empty list.
    static QList<WatchedFolder> listFromText(const QString &text);
    static QString listToText(const QList<WatchedFolder> &folders);
};
