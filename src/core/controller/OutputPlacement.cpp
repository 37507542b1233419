// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputPlacement.h"

#include "OutputName.h"
#include "OutputOptions.h"
#include "PathProviderUtil.h"
#include "SettingStore.h"

#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

// Reads the stored mode and suffix into a placement, whose other methods then work out an output's
// folder, its first name and a key for the settings behind it. One table of mode names serves both
// directions: the lookup by name compares against it, and the key is built from it.
QCoro::Task<OutputPlacement> OutputPlacement::stored(SettingStore &settings)
{
    OutputPlacement placement;
    // A text that names no mode (a newer version's, a damaged file) counts as none.
    placement.mode = co_await settings.value(Settings::outputMode);
    placement.suffix = co_await settings.value(Settings::outputSuffix);
    co_return placement;
}

// These names go into optionsKey, so a changed spelling changes the key of the same settings.
QString OutputPlacement::modeName(Mode mode)
{
    switch (mode) {
    case Mode::OutputFolder:
        return QStringLiteral("outputFolder");
    case Mode::NextToOriginal:
        return QStringLiteral("nextToOriginal");
    case Mode::KeepSubfolders:
        return QStringLiteral("keepSubfolders");
    case Mode::ReplaceOriginals:
        return QStringLiteral("replaceOriginals");
    }
    return {};
}

std::optional<OutputPlacement::Mode> OutputPlacement::modeFromName(const QString &name)
{
    for (const Mode mode : Modes) {
        if (modeName(mode) == name)
            return mode;
    }
    return std::nullopt;
}

QString OutputPlacement::targetFolder(const QString &outputFolder, const QString &file, const QString &sourceRoot) const
{
    const QString fileFolder = QFileInfo(file).absolutePath();
    switch (mode) {
    case Mode::NextToOriginal:
    case Mode::ReplaceOriginals:
        return fileFolder;
    case Mode::KeepSubfolders: {
        if (sourceRoot.isEmpty())
            return outputFolder;
        // The walked folder keeps its own name: trip/day1/a.png goes to <output>/trip/day1.
        const QString parent = QFileInfo(QDir::cleanPath(sourceRoot)).absolutePath();
        // With sourceRoot /home/a/trip/ and file /home/a/trip/day1/a.png, cleaning drops the last
        // slash, the parent is /home/a and relative becomes trip/day1.
        const QString relative = QDir(parent).relativeFilePath(fileFolder);
        // A file outside that parent gives a path starting with "..", which would climb out of the
        // output folder, so it goes in flat.
        if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("..")))
            return outputFolder;
        return outputFolder + PathProviderUtil::platformDirectoryLine()
            + QDir::toNativeSeparators(relative).replace(QDir::separator(), PathProviderUtil::platformDirectoryLine());
    }
    case Mode::OutputFolder:
        break;
    }
    return outputFolder;
}

QString OutputPlacement::targetName(const QString &fileName) const
{
    if (mode != Mode::NextToOriginal)
        return fileName;
    return OutputName::withSuffix(fileName, suffix);
}

QString OutputPlacement::optionsKey(const OutputOptions &options, bool local) const
{
    // An ordered object writes its keys in the order they were added, so the order of these steps
    // is part of the text.
    nlohmann::ordered_json key;
    key["mode"] = modeName(mode).toStdString();
    options.addToKey(key, local);
    // The service's keys stay as they were before there was a second engine.
    if (local) {
        key["engine"] = "local";
        // Raising the version gives local outputs a new key, so keys made before no longer match.
        key["codecs"] = LocalCodecsVersion;
    }
    return QString::fromStdString(key.dump());
}
