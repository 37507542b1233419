// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The one way the application writes its plain developer console lines.
// Lines never carry the API key or an Authorization value.
namespace Console {
void line(const QString &text);
}
