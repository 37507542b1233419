// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The README's table of settings, made from their declarations (Settings.h): one line per
// setting with its words in the sheet, its key, its values, its default and its terminal
// option. The README holds it between these two lines; `update_readme_settings` puts it there.
namespace SettingsTable {

inline constexpr const char *Begin = "<!-- settings table: made by update_readme_settings from src/core/settings/Settings.cpp -->";
inline constexpr const char *End = "<!-- end of the settings table -->";

QString markdown();
// The table a README holds between Begin and End; empty when it has none.
QString fromReadme(const QString &readme);
// The README with its table replaced by markdown(); unchanged when it has none.
QString updatedReadme(const QString &readme);

} // namespace SettingsTable
