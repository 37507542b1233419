// SPDX-License-Identifier: GPL-3.0-or-later
#include "PieceDeflater.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "DeflateLibrary.h"
#include "LocalFailure.h"
#include "ZopfliLibrary.h"

#include <zlib.h>

#include <cstdlib>
#include <vector>

namespace {

struct Inflater
{
    z_stream stream{};
    bool ready = false;
    Inflater() { ready = inflateInit2(&stream, -15) == Z_OK; }
    ~Inflater()
    {
        if (ready)
            inflateEnd(&stream);
    }
};

[[noreturn]] void fail(const char *what)
{
    throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("deflate: %1").arg(QLatin1String(what)));
}

// Where the last block of a raw deflate stream starts and where the stream ends, in bits:
// zlib's inflate stops at every block boundary when asked (Z_BLOCK).
struct Bounds
{
    std::size_t lastBlock = 0;
    std::size_t end = 0;
};

Bounds boundsOf(const std::vector<uint8_t> &raw, std::size_t size)
{
    Inflater inflater;
    if (!inflater.ready)
        fail("zlib could not start");
    z_stream &s = inflater.stream;
    s.next_in = const_cast<Bytef *>(raw.data());
    s.avail_in = uInt(size);
    std::vector<uint8_t> sink(64 * 1024);
    Bounds bounds;
    for (;;) {
        s.next_out = sink.data();
        s.avail_out = uInt(sink.size());
        const int status = inflate(&s, Z_BLOCK);
        const std::size_t at = std::size_t(s.total_in) * 8 - std::size_t(s.data_type & 7);
        if (status == Z_STREAM_END)
            return bounds;
        if (status != Z_OK)
            fail("libdeflate's output does not read back");
        // Just after an end-of-block code: outside the last block, the next block starts here;
        // after the last block's, the stream ends here (the bits after are padding, which
        // inflate drops before it says the stream is over).
        if (s.data_type & 128) {
            if (s.data_type & 64)
                bounds.end = at;
            else
                bounds.lastBlock = at;
        }
    }
}

// Bits appended LSB first, as deflate lays them out. Every piece starts on a byte boundary.
class BitSink
{
public:
    explicit BitSink(QByteArray &out)
        : m_out(out)
    {
    }
    void append(const std::vector<uint8_t> &bytes, std::size_t bits)
    {
        const std::size_t whole = bits / 8;
        const int rest = int(bits % 8);
        for (std::size_t i = 0; i < whole; ++i)
            put(bytes[i], 8);
        if (rest)
            put(uint8_t(bytes[whole] & ((1u << rest) - 1)), rest);
    }
    void appendBits(uint8_t bits, int count) { put(bits, count); }
    // Pads the last byte with zeros.
    void flush()
    {
        if (m_used)
            m_out.append(char(m_pending));
        m_pending = 0;
        m_used = 0;
    }

private:
    void put(uint8_t byte, int count)
    {
        m_pending |= uint32_t(byte) << m_used;
        m_used += count;
        if (m_used >= 8) {
            m_out.append(char(m_pending & 0xff));
            m_pending >>= 8;
            m_used -= 8;
        }
    }
    QByteArray &m_out;
    uint32_t m_pending = 0;
    int m_used = 0;
};

} // namespace

QByteArray PieceDeflater::compress(const uint8_t *data, std::size_t size, int level, std::size_t piece)
{
    const DeflateLibrary &deflate = codecLibrary<DeflateLibrary>();
    const DeflateLibrary::Compressor compressor = deflate.compressor(level);
    if (!compressor)
        fail("libdeflate could not start");
    if (size <= piece) {
        QByteArray out;
        out.resize(qsizetype(deflate.zlibCompressBound(compressor.get(), size)));
        const std::size_t written = deflate.zlibCompress(compressor.get(), data, size, out.data(), std::size_t(out.size()));
        if (written == 0)
            fail("libdeflate could not compress");
        out.truncate(qsizetype(written));
        return out;
    }
    QByteArray out("\x78\xda", 2); // deflate, 32 KiB window, highest effort
    out.reserve(qsizetype(size / 4));
    BitSink sink(out);
    std::vector<uint8_t> raw(deflate.deflateCompressBound(compressor.get(), piece));
    for (std::size_t at = 0; at < size; at += piece) {
        CancelScope::check();
        const std::size_t length = std::min(piece, size - at);
        const std::size_t written = deflate.deflateCompress(compressor.get(), data + at, length, raw.data(), raw.size());
        if (written == 0)
            fail("libdeflate could not compress");
        const Bounds bounds = boundsOf(raw, written);
        const bool last = at + length == size;
        if (!last)
            raw[bounds.lastBlock / 8] &= uint8_t(~(1u << (bounds.lastBlock % 8)));
        sink.append(raw, bounds.end);
        if (!last) {
            // An empty stored block brings the next piece to a byte boundary, where its own
            // stored blocks (if any) expect to be.
            sink.appendBits(0, 3);
            sink.flush();
            out.append("\x00\x00\xff\xff", 4);
        }
    }
    sink.flush();
    const uint32_t adler = uint32_t(deflate.adler32(1, data, size));
    out.append(char(adler >> 24)).append(char(adler >> 16)).append(char(adler >> 8)).append(char(adler));
    return out;
}

std::optional<QByteArray> PieceDeflater::compressZopfli(const uint8_t *data, std::size_t size, int iterations)
{
    const ZopfliLibrary *zopfli = ZopfliLibrary::get();
    if (!zopfli)
        return std::nullopt;
    ZopfliOptions options;
    zopfli->initOptions(&options);
    options.numiterations = iterations;
    // zopfli grows its output with realloc; it is freed however this ends.
    struct Output
    {
        unsigned char *bytes = nullptr;
        std::size_t size = 0;
        ~Output() { std::free(bytes); }
    } raw;
    unsigned char bit = 0;
    for (std::size_t at = 0; at < size; at += ZopfliPiece) {
        CancelScope::check();
        const std::size_t end = std::min(size, at + ZopfliPiece);
        zopfli->deflatePart(&options, 2, end == size, data, at, end, &bit, &raw.bytes, &raw.size);
    }
    QByteArray out("\x78\xda", 2);
    out.append(reinterpret_cast<const char *>(raw.bytes), qsizetype(raw.size));
    const uint32_t adler = uint32_t(codecLibrary<DeflateLibrary>().adler32(1, data, size));
    out.append(char(adler >> 24)).append(char(adler >> 16)).append(char(adler >> 8)).append(char(adler));
    return out;
}
