// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Raster.h"

#include <QByteArray>

// Pixels to AVIF (4:2:0, 8 bits) through libavif's encoder. Alpha is kept.
class AvifEncoder
{
public:
    static QByteArray encode(const Raster &raster, const QByteArray &exif = {}, const QByteArray &icc = {});
};
