// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchedFolder.h"

#include "BoundedJson.h"

#include <QDir>
#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

// A missing member and one that is not text both read as empty, so {"mode": 3} loads like an entry
// without "mode", and placement() then keeps the stored value.
QString textMember(const nlohmann::ordered_json &object, const char *name)
{
    const auto it = object.find(name);
    if (it == object.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

} // namespace

QList<WatchedFolder> WatchedFolder::listFromText(const QString &text)
{
    QList<WatchedFolder> folders;
    nlohmann::ordered_json list;
    try {
        list = BoundedJson::parse(text.toUtf8());
    } catch (const std::exception &) {
        return folders;
    }
    if (!list.is_array())
        return folders;
    for (const nlohmann::ordered_json &entry : list) {
        if (!entry.is_object())
            continue;
        WatchedFolder folder;
        folder.folder = textMember(entry, "folder");
        if (folder.folder.isEmpty())
            continue;
        folder.outputMode = textMember(entry, "mode");
        folder.outputSuffix = textMember(entry, "suffix");
        folder.outputFolder = textMember(entry, "output");
        folders << folder;
    }
    return folders;
}

QString WatchedFolder::listToText(const QList<WatchedFolder> &folders)
{
    // Made an array explicitly: a default json value is null, so an empty list would be written as
    // "null" instead of "[]".
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const WatchedFolder &folder : folders) {
        list.push_back({{"folder", folder.folder.toStdString()},
                        {"mode", folder.outputMode.toStdString()},
                        {"suffix", folder.outputSuffix.toStdString()},
                        {"output", folder.outputFolder.toStdString()}});
    }
    return QString::fromStdString(list.dump());
}

OutputPlacement WatchedFolder::placement(const OutputPlacement &stored, const std::optional<QString> &storedOutputFolder) const
{
    // The stored values come first, so a mode name that modeFromName does not know leaves the
    // stored mode standing.
    OutputPlacement placement = stored;
    if (const std::optional<OutputPlacement::Mode> mode = OutputPlacement::modeFromName(outputMode))
        placement.mode = *mode;
    if (!outputSuffix.isEmpty())
        placement.suffix = outputSuffix;
    // The folder copied from the stored placement is dropped before the check below, so a result
    // beside the originals carries none. That check has to follow the mode override, since it asks
    // about the merged mode.
    placement.folder.reset();
    if (placement.besideOriginal())
        return placement;
    // The entry's own folder wins over the stored one. "/a/../b" becomes "/b", and a relative path
    // is taken from the working directory. With both empty, the placement's folder stays unset.
    const QString output = outputFolder.isEmpty() ? storedOutputFolder.value_or(QString()) : outputFolder;
    if (!output.isEmpty())
        placement.folder = QDir::cleanPath(QFileInfo(output).absoluteFilePath());
    return placement;
}
