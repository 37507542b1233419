// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

#include "OutputOptions.h"

class SettingStore;

// Where a task's output goes and under which name. Whatever the mode, a free name is taken
// with exclusive creation, so no existing file (an original included) is ever overwritten.
struct OutputPlacement
{
    enum class Mode {
        OutputFolder,   // the output folder, flat
        NextToOriginal, // beside the picked file, with the suffix before the extension
        KeepSubfolders, // the output folder, keeping a walked folder's sub-folders
        ReplaceOriginals, // the original's name and place; the original goes to the Trash
    };

    // Every mode, in the order the settings sheet offers them.
    static constexpr Mode Modes[] = {Mode::OutputFolder, Mode::KeepSubfolders, Mode::NextToOriginal,
                                     Mode::ReplaceOriginals};

    static constexpr const char *DefaultSuffix = ".min";

    Mode mode = Mode::OutputFolder;
    QString suffix = QString::fromLatin1(DefaultSuffix);
    // When set, used instead of the stored output folder (the terminal's -o).
    std::optional<QString> folder;

    // The placement the user stored (mode and suffix; the folder is the stored output folder,
    // read when the output is made). Throws SettingsError when the store cannot be read.
    static QCoro::Task<OutputPlacement> stored(SettingStore &settings);

    static QString modeName(Mode mode);
    // None for a text that names no mode.
    static std::optional<Mode> modeFromName(const QString &name);

    // The folder an output goes into: for KeepSubfolders, the output folder plus the path of
    // the file's folder below the parent of the walked folder (sourceRoot); otherwise
    // outputFolder, or the file's own folder beside the original.
    QString targetFolder(const QString &outputFolder, const QString &file, const QString &sourceRoot) const;
    // The first candidate name: "photo.png" beside the original becomes "photo<suffix>.png".
    QString targetName(const QString &fileName) const;
    // Whether the output goes into the original's own folder (no output folder needed).
    bool besideOriginal() const { return mode == Mode::NextToOriginal || mode == Mode::ReplaceOriginals; }
    // What shapes an output (the placement and the service's options), as one canonical text:
    // an original compressed again with the same text would give the same output.
    // An output made on this computer has its own key: it is not the service's output.
    QString optionsKey(const OutputOptions &options = {}, bool local = false) const;
    // Raised when the local codecs' settings change what they make.
    static constexpr int LocalCodecsVersion = 3;
};
