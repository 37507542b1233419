// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// AVIF files through libavif, for the pictures that Qt's image plugins cannot read (Qt 6.4
// on Debian 12 has no AVIF plugin). Blocking: call it off the UI thread.
class AvifReader
{
public:
    // The picture's size as shown (after its crop and quarter turns), from the container
    // alone; invalid when the file is not an AVIF file libavif can parse.
    static QSize size(const QString &path);

    // The first picture, whole and as shown; null when the file cannot be decoded or holds
    // more than maxPixels pixels.
    static QImage read(const QString &path, qint64 maxPixels);
};
