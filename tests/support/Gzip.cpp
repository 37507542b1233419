// SPDX-License-Identifier: GPL-3.0-or-later
#include "Gzip.h"

#include <zlib.h>

#include <stdexcept>

namespace Gzip {

// Runs zlib's deflate once over the whole input into a buffer sized beforehand, so there is no
// output loop, and throws std::runtime_error when zlib reports a failure.
QByteArray compress(const QByteArray &data)
{
    z_stream stream{};
    // 15 window bits + 16: write a gzip header and trailer instead of zlib's.
    if (deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // deflateBound gives an upper limit for one Z_FINISH call, so any result but Z_STREAM_END is
    // an error. The unused tail stays uninitialized until truncate cuts it off.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    const auto written = qsizetype(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("gzip compression failed");
    out.truncate(written);
    return out;
}

} // namespace Gzip
