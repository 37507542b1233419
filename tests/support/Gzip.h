// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace Gzip {
// A complete gzip member (RFC 1952) holding data.
QByteArray compress(const QByteArray &data);
}
