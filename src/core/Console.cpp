// SPDX-License-Identifier: GPL-3.0-or-later
#include "Console.h"

#include <QDebug>

namespace Console {

void line(const QString &text)
{
    qInfo().noquote() << text;
}

} // namespace Console
