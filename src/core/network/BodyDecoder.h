// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

#include <zlib.h>

// Undoes an answer's Content-Encoding as its pieces arrive, handing out the decoded bytes in
// slices of bounded size: a small body that inflates to gigabytes never sits in memory.
// Ours rather than libcurl's: libcurl takes a gzip stream that stops short of its trailer,
// or a one-byte deflate body, for a whole one, and stops after the first gzip member.
class BodyDecoder
{
public:
    enum class Coding { Identity, Gzip, Deflate };

    // The coding a Content-Encoding value names; none for codings we cannot decode
    // (compress, br, zstd, stacked codings). We only ever ask for gzip.
    static std::optional<Coding> codingOf(const QByteArray &contentEncoding);

    explicit BodyDecoder(Coding coding);
    ~BodyDecoder();
    BodyDecoder(const BodyDecoder &) = delete;
    BodyDecoder &operator=(const BodyDecoder &) = delete;

    void feed(const QByteArray &input);
    // The next decoded bytes, at most maxSize of them for an encoded body; empty once the
    // input fed so far is used up, or on failure. An unencoded piece goes out as it came.
    QByteArray take(qsizetype maxSize);

    bool failed() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }
    // Once the body has ended: whether it held a whole encoded stream. An empty body encodes
    // nothing and counts as whole, as browsers take it.
    bool complete() const;
    QString incompleteReason() const;

private:
    bool start();
    void fail(const QString &why);
    QString codingName() const;

    Coding m_coding;
    z_stream m_stream{};
    bool m_started = false;
    bool m_ended = false;
    bool m_seenInput = false;
    // zlib may hold decoded bytes back when the last call filled its output: they are
    // pending even once every input byte has been taken.
    bool m_outputPending = false;
    QByteArray m_input;
    qsizetype m_offset = 0;
    QString m_error;
};
