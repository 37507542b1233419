// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <optional>

// A zlib stream (as PNG's IDAT wants) made by libdeflate one piece at a time: libdeflate has no
// streaming interface and one call at its highest level takes seconds per megabyte, so a large
// picture is cut into pieces, each deflated by one bounded call, and the pieces' deflate
// streams are joined into one (every final-block flag but the last cleared, an empty stored
// block after each to reach a byte boundary, as zlib's sync flush does). Stop is checked between pieces. Pieces cost a little size: each starts with an empty
// window.
class PieceDeflater
{
public:
    // A piece takes at most about 0.3 s at level 12; on a 16-megapixel palette's rows pieces of
    // this size cost 0.4 % against one call, pieces of 256 KiB 1.5 %.
    static constexpr std::size_t DefaultPiece = 1024 * 1024;

    // The same stream by zopfli, a piece of ZopfliPiece at a time, each with the bytes before
    // it as its window (so pieces cost nothing). Several times slower than libdeflate's highest
    // level, and a few percent smaller on drawings. None when libzopfli cannot be loaded.
    // Throws LocalError (Cancelled).
    static std::optional<QByteArray> compressZopfli(const uint8_t *data, std::size_t size, int iterations);
    static constexpr std::size_t ZopfliPiece = 256 * 1024;

    // Throws LocalError (EncodeFailed, Cancelled).
    static QByteArray compress(const uint8_t *data, std::size_t size, int level, std::size_t piece = DefaultPiece);
};
