// SPDX-License-Identifier: GPL-3.0-or-later
// BodyDecoder: any body, fed in any slices and taken in any sizes, decodes to the same bytes
// and the same verdict as the body fed whole; pieces keep their bound; failure and
// completeness agree; an empty take means nothing is left until more input comes.
#include "BodyDecoder.h"

#include <cstdint>
#include <cstdlib>

namespace {

constexpr qsizetype MaxOutput = 64 * 1024 * 1024;

struct Random
{
    std::uint32_t state;
    std::uint32_t next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
};

void check(bool condition)
{
    if (!condition)
        std::abort();
}

// Takes as the transfer engine does, until an empty piece or a failure, then checks that the
// decoder really has nothing more.
void drain(BodyDecoder &decoder, BodyDecoder::Coding coding, Random &random, QByteArray &out)
{
    for (;;) {
        const qsizetype maxSize = qsizetype(1) << (random.next() % 17);
        const QByteArray piece = decoder.take(maxSize);
        check(coding == BodyDecoder::Coding::Identity || piece.size() <= maxSize);
        // A failure may come with the bytes decoded before it; the reader drops them.
        if (piece.isEmpty() || decoder.failed())
            break;
        out += piece;
        check(out.size() <= MaxOutput);
    }
    check(decoder.take(1 << 16).isEmpty());
}

void checkVerdict(const BodyDecoder &decoder)
{
    check(decoder.failed() != decoder.error().isEmpty());
    if (decoder.failed())
        check(!decoder.complete());
    if (!decoder.complete())
        check(!decoder.incompleteReason().isEmpty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 3)
        return 0;
    const auto coding = BodyDecoder::Coding(data[0] % 3);
    Random random{0x9e3779b9u ^ (std::uint32_t(data[1]) << 8 | data[2])};
    const QByteArray body(reinterpret_cast<const char *>(data + 3), qsizetype(size - 3));

    BodyDecoder sliced(coding);
    QByteArray slicedOut;
    for (qsizetype offset = 0; offset < body.size();) {
        const qsizetype length = qMin<qsizetype>(body.size() - offset, 1 + random.next() % 97);
        sliced.feed(body.mid(offset, length));
        offset += length;
        // Sometimes two slices arrive before anything is taken.
        if (random.next() % 4 != 0 || offset == body.size())
            drain(sliced, coding, random, slicedOut);
    }
    checkVerdict(sliced);

    BodyDecoder whole(coding);
    QByteArray wholeOut;
    whole.feed(body);
    drain(whole, coding, random, wholeOut);
    checkVerdict(whole);

    check(sliced.failed() == whole.failed());
    check(sliced.complete() == whole.complete());
    if (!whole.failed())
        check(slicedOut == wholeOut);
    if (coding == BodyDecoder::Coding::Identity)
        check(wholeOut == body && whole.complete());
    return 0;
}
