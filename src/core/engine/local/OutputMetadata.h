// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <utility>
#include <vector>

// The metadata an output carries: what the options keep, and nothing else.
struct OutputMetadata
{
    QByteArray exif; // TIFF-structured, empty for none
    std::vector<std::pair<QByteArray, QByteArray>> texts; // PNG text chunks: keyword, UTF-8 text
};
