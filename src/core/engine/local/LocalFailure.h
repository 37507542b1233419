// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <exception>

// Why a picture could not be compressed on this computer. Words for people are made at the edge.
enum class LocalFailure {
    None,
    Unreadable,   // the file could not be read
    Unsupported,  // not a PNG, JPEG or WebP we can decode
    TooLarge,     // more pixels than the limit allows
    Truncated,    // the data ends before the picture does
    Corrupt,      // the data is not a valid picture
    EncodeFailed, // a codec refused to write the result, or its library could not be loaded
    SizeUnreachable, // no output within the size limit looks as good as Smallest asks
    Cancelled,
};

// Thrown inside the local engine only; LocalCompressor turns it into a result.
class LocalError : public std::exception
{
public:
    LocalError(LocalFailure kind, QString detail)
        : m_kind(kind)
        , m_detail(std::move(detail))
    {
    }
    LocalFailure kind() const { return m_kind; }
    const QString &detail() const { return m_detail; }
    const char *what() const noexcept override { return "local codec error"; }

private:
    LocalFailure m_kind;
    QString m_detail;
};
