// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Compressor.h"
#include "OutputOptions.h"
#include "OutputPlacement.h"

#include <QByteArray>
#include <QString>

#include <optional>

// What one task will do, decided once at its start from the settings as they were then: the
// original, where its output goes, what shapes it, the engine it goes to, and the index keys
// made from these. Every later stage takes it; nothing reads the settings again, so the output
// lands where the index says it did, whatever the sheet says meanwhile.
class TaskPlan
{
public:
    struct Parts
    {
        QString original;   // as picked
        QString sourceRoot; // the walked folder it came from; empty for a file given by name
        OutputPlacement placement;
        OutputOptions options;
        // The output folder as stored (or given) at the start; none when none is chosen.
        // Not read for a placement beside the original.
        std::optional<QString> outputFolder;
        // That folder is the app's default one: made with its parents when they are missing.
        bool defaultOutputFolder = false;
        Compressor::Route route;
        bool keepDates = true; // the output takes the original's modified time
        bool alwaysCompress = false; // nothing is skipped because it was made before
    };

    TaskPlan() = default;
    explicit TaskPlan(Parts parts);

    const QString &original() const { return m_parts.original; }
    const OutputPlacement &placement() const { return m_parts.placement; }
    const OutputOptions &options() const { return m_parts.options; }
    const std::optional<QString> &outputFolder() const { return m_parts.outputFolder; }
    bool defaultOutputFolder() const { return m_parts.defaultOutputFolder; }
    const Compressor::Route &route() const { return m_parts.route; }
    bool keepDates() const { return m_parts.keepDates; }
    bool alwaysCompress() const { return m_parts.alwaysCompress; }
    bool replacing() const { return m_parts.placement.mode == OutputPlacement::Mode::ReplaceOriginals; }

    // The folder the output goes into, as it is made (the output folder's text as stored);
    // none when the placement needs an output folder and none was chosen.
    std::optional<QString> targetFolder() const;
    // The same folder as the index records it and looks it up: absolute.
    std::optional<QString> recordedFolder() const;
    // The first name the output tries in that folder.
    QString targetName() const;

    // The index's key for outputs an engine made with this plan's placement and options.
    QString optionsKey(Compressor::Engine engine) const;
    // Twins: tasks for the same bytes and the same wanted output, whichever engine makes it.
    QString twinKey(const QByteArray &sha256, qint64 size) const;

private:
    Parts m_parts;
};
