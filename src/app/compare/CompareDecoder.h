// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// Reads the two pictures of the compare view: through Qt's image plugins, and through libavif
// for AVIF files that those cannot read. Blocking and thread-safe: call it off the UI thread.
class CompareDecoder
{
public:
    // Pictures above this many pixels are refused: decoded, one takes 256 MB.
    static constexpr qint64 kPixelBudget = 64'000'000;

    struct Info
    {
        qint64 bytes = -1; // the file's size; -1 when it is not a readable regular file
        QSize size;        // pixels as shown (after the file's rotation); invalid when not an image we read
        QByteArray format; // "png", "jpeg", "webp", "avif", ...; empty when not an image we read
    };

    // What the file's header says, without decoding its pixels.
    static Info probe(const QString &path);

    // The picture as shown, shrunk to fit inside `bound` (its aspect ratio kept) when bound
    // is valid and the picture is larger; never enlarged. An invalid bound gives the whole
    // picture. Null when the file cannot be decoded or is above the pixel budget.
    static QImage decode(const QString &path, const QSize &bound = QSize());

    // How many decodes of pixel data were started in this process (not the refusals from a
    // header alone).
    static int decodeCount();
};
