// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineChoice.h"
#include "KeepDates.h"
#include "OutputOptions.h"
#include "OutputPlacement.h"
#include "Quality.h"
#include "Setting.h"
#include "WatchedFolder.h"

#include <QList>
#include <QRect>
#include <QString>

// Every setting quillby keeps, each declared once, in the order the sheet and the README show
// them. A new setting is one more declaration here (Settings.cpp); the store, the window's
// bridge, quillby-cli's options and the README's table follow from it.
namespace Settings {

extern const SettingOf<QString> apiKey;
extern const SettingOf<QString> savePath;
extern const SettingOf<OutputPlacement::Mode> outputMode;
extern const SettingOf<QString> outputSuffix;
// "Keep file dates": outputs take their originals' modified time.
extern const SettingOf<bool> keepDates;
extern const SettingOf<OutputOptions::Convert> convert;
extern const SettingOf<QString> background;
// The terminal's form ("off", "scale:800", "fit:800x600", …), as OutputOptions::parseResize takes it.
extern const SettingOf<QString> resize;
// "copyright,creation,location", any of them; empty for none.
extern const SettingOf<QString> preserve;
extern const SettingOf<EngineChoice::Choice> engine;
extern const SettingOf<Quality> quality;
// Bytes; 0: no limit.
extern const SettingOf<qint64> maxSize;
// ParallelTransfers' count: Automatic or Min..Max.
extern const SettingOf<int> parallelTransfers;
// "system", "light" or "dark".
extern const SettingOf<QString> appearance;
extern const SettingOf<QList<WatchedFolder>> watchedFolders;
extern const SettingOf<QString> lastFolder;
extern const SettingOf<QRect> windowGeometry;
extern const SettingOf<qint64> compressionCount;

// Links the declarations into every program that asks for Setting::all().
void ensureDeclared();

} // namespace Settings
