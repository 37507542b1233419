// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ServiceFailure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

#include <optional>

// Whether a download's answer is the image that was announced: status 200, a Content-Type
// among the expected ones, the expected length (when one was announced, else at least one
// byte) and a first few bytes that are that type's signature. Nothing else is an image.
class DownloadCheck
{
public:
    // How many of the body's first bytes check() needs to see.
    static constexpr qsizetype HeadSize = 64;

    // types: the media types that may come ("image/png", ...); size: the length announced,
    // none when the answer may have any length but zero.
    DownloadCheck(QStringList types, std::optional<qint64> size);

    // None (kind None) when the answer is the image; otherwise a NoImage failure saying what
    // came. head: the body's first bytes after decoding (up to HeadSize); written: its length.
    ServiceFailure check(int status, QByteArrayView contentType, qint64 written, QByteArrayView head) const;

    // "image/png" of "Image/PNG; charset=x": the type without parameters, lower case.
    static QString mediaType(QByteArrayView contentType);

    const QStringList &types() const { return m_types; }
    std::optional<qint64> size() const { return m_size; }

private:
    QStringList m_types;
    std::optional<qint64> m_size;
};
