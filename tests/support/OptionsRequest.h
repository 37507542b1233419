// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QString>

#include <optional>

// What an options request (a POST with a JSON body to an output url) asks of the test
// service: resize, convert (with transform) and preserve, as the TinyPNG API takes them.
struct OptionsRequest
{
    struct Resize
    {
        QByteArray method; // scale, fit, cover or thumb
        int width = 0;     // 0: not given (scale takes only one of the two)
        int height = 0;
    };

    std::optional<Resize> resize;
    QList<QByteArray> types; // convert's candidates in the order asked, "*/*" expanded; empty: no convert
    QByteArray background;   // transform.background; empty when not given
    QList<QByteArray> preserve;

    // Reads the body; none when it is not a request the service takes, with why in error
    // (the 400 answer's message).
    static std::optional<OptionsRequest> parse(const QByteArray &body, QString *error);

    // What the request costs in compressions: resizing and converting count, preserving is free.
    int compressions() const { return (resize ? 1 : 0) + (types.isEmpty() ? 0 : 1); }

    // The result's size for an image of the given size. Never larger than the source.
    QSize resultSize(QSize source) const;
};
