// SPDX-License-Identifier: GPL-3.0-or-later
#include "BodyDecoder.h"

#include <climits>
#include <utility>

// Decodes a body step by step: feed() queues raw pieces and take() runs them through zlib into a
// buffer of bounded size, or passes identity pieces on untouched. The zlib stream is set up by the
// first take() that has enough input, and m_offset marks how much of m_input is used. The first
// failure stays in m_error and ends all output; complete() then judges whether the stream reached
// its end.
std::optional<BodyDecoder::Coding> BodyDecoder::codingOf(const QByteArray &contentEncoding)
{
    const QByteArray name = contentEncoding.trimmed().toLower();
    if (name.isEmpty() || name == "identity")
        return Coding::Identity;
    if (name == "gzip" || name == "x-gzip")
        return Coding::Gzip;
    if (name == "deflate")
        return Coding::Deflate;
    return std::nullopt;
}

BodyDecoder::BodyDecoder(Coding coding)
    : m_coding(coding)
{
}

BodyDecoder::~BodyDecoder()
{
    // inflateEnd() may only follow a successful inflateInit2(), which is what m_started records.
    if (m_started)
        inflateEnd(&m_stream);
}

void BodyDecoder::feed(const QByteArray &input)
{
    if (input.isEmpty())
        return;
    m_seenInput = true;
    if (m_offset == m_input.size()) {
        m_input = input;
        m_offset = 0;
    } else {
        // Unused bytes stay in front of the new piece, for instance a lone first deflate byte that
        // start() could not judge yet.
        m_input = m_input.mid(m_offset) + input;
        m_offset = 0;
    }
}

QByteArray BodyDecoder::take(qsizetype maxSize)
{
    if (failed() || (m_offset == m_input.size() && !m_outputPending))
        return {};
    if (m_coding == Coding::Identity) {
        QByteArray piece = m_offset == 0 ? std::exchange(m_input, QByteArray()) : m_input.mid(m_offset);
        m_input.clear();
        m_offset = 0;
        return piece;
    }

    QByteArray out(maxSize, Qt::Uninitialized);
    qsizetype produced = 0;
    while (produced < maxSize && (m_offset < m_input.size() || m_outputPending)) {
        if (m_ended) {
            if (m_offset == m_input.size())
                break;
            // A gzip body may hold several members one after the other; zlib and raw
            // deflate streams hold one.
            if (m_coding != Coding::Gzip) {
                fail(QStringLiteral("data after the end of the deflate stream"));
                break;
            }
            // Keeps the window settings chosen in start(), so the next gzip member is read the
            // same way.
            inflateReset(&m_stream);
            m_ended = false;
        }
        if (!m_started && !start())
            break;
        // zlib counts in uInt, so input beyond UINT_MAX goes in over several rounds of the loop.
        const auto inputLeft = uInt(qMin<qsizetype>(m_input.size() - m_offset, UINT_MAX));
        const auto room = uInt(maxSize - produced);
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_input.constData() + m_offset));
        m_stream.avail_in = inputLeft;
        m_stream.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        m_stream.avail_out = room;
        const int result = inflate(&m_stream, Z_NO_FLUSH);
        // avail_in now holds what zlib left over: of 100 bytes offered with 30 left, the offset
        // moves on by 70.
        m_offset += inputLeft - m_stream.avail_in;
        produced += room - m_stream.avail_out;
        // A full output buffer may hide more decoded bytes inside zlib, so the next take() must
        // call inflate() again even without input.
        m_outputPending = result == Z_OK && m_stream.avail_out == 0;
        if (result == Z_STREAM_END) {
            m_ended = true;
            m_outputPending = false;
        } else if (result == Z_BUF_ERROR) {
            m_outputPending = false;
            break; // nothing more to do until more input comes
        } else if (result != Z_OK) {
            fail(QStringLiteral("corrupt %1 data (%2)")
                     .arg(codingName(), QString::fromUtf8(m_stream.msg ? m_stream.msg : "zlib error")));
            break;
        }
    }
    if (m_offset == m_input.size()) {
        m_input.clear();
        m_offset = 0;
    }
    out.truncate(produced);
    return out;
}

bool BodyDecoder::complete() const
{
    if (failed())
        return false;
    // Identity has no end marker to check, so a cut there has to be noticed elsewhere.
    if (m_coding == Coding::Identity || !m_seenInput)
        return true;
    return m_ended && m_offset == m_input.size() && !m_outputPending;
}

QString BodyDecoder::incompleteReason() const
{
    return failed() ? m_error : QStringLiteral("the %1 stream ends early").arg(codingName());
}

bool BodyDecoder::start()
{
    int windowBits = 16 + MAX_WBITS; // gzip header and trailer
    if (m_coding == Coding::Deflate) {
        // HTTP's deflate is a zlib stream, yet some servers send raw deflate: tell them
        // apart by the zlib header's method nibble and check bits.
        if (m_input.size() - m_offset < 2)
            return false;
        const auto first = uchar(m_input[m_offset]);
        const auto second = uchar(m_input[m_offset + 1]);
        // A zlib header read as a 16-bit number is a multiple of 31: 0x78 0x9c is 30876, or 996 ×
        // 31, and its low nibble 8 is Z_DEFLATED. Negative window bits make zlib expect raw
        // deflate without header or checksum.
        const bool zlibHeader = (first & 0x0f) == Z_DEFLATED && ((first << 8) | second) % 31 == 0;
        windowBits = zlibHeader ? MAX_WBITS : -MAX_WBITS;
    }
    if (inflateInit2(&m_stream, windowBits) != Z_OK) {
        fail(QStringLiteral("cannot start decoding"));
        return false;
    }
    m_started = true;
    return true;
}

void BodyDecoder::fail(const QString &why)
{
    // Keeps the first reason; later ones would only be consequences of it.
    if (m_error.isEmpty())
        m_error = why;
}

QString BodyDecoder::codingName() const
{
    return m_coding == Coding::Gzip ? QStringLiteral("gzip") : QStringLiteral("deflate");
}
