// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>

// What a picture format is, each written once: its names, endings, media type, signature, and
// what each engine can make of it. Every place that knows formats asks this table; a new
// format is one entry here plus its codec.
class ImageFormat
{
public:
    enum class Id { Png, Jpeg, WebP, Avif };

    // What one engine does with the format: take it in, make it.
    struct Abilities
    {
        bool input = false;
        bool output = false;
    };

    Id id;
    // "png", "jpeg": the word the preference file, the terminal's --convert and Qt's image
    // readers use.
    const char *key;
    // "PNG", "WebP": a person's name for it, the same in every language.
    const char *name;
    const char *mediaType;
    // Lower case; the first is the one an output of this format takes after a convert.
    std::span<const char *const> endings;
    // "a PNG": the name with its article, translated in the ServiceFailure context.
    const char *withArticle;
    // Whether it keeps transparent pixels; a convert to one that does not puts a colour
    // behind them.
    bool transparency;
    // Whether the first bytes of a file are this format's signature.
    bool (*sniff)(QByteArrayView head);
    Abilities service; // the TinyPNG service
    Abilities local;   // this computer's codecs

    // Files of this format are collected as inputs (some engine takes them in).
    bool isInput() const { return service.input || local.input; }
    QString outputEnding() const { return QLatin1String(endings.front()); }
    // Any of its endings, in any case.
    bool hasEnding(QStringView ending) const;

    // Every format, in the order the program lists them.
    static std::span<const ImageFormat> all();
    static const ImageFormat &of(Id id);
    // By "image/png", in any case and with parameters ("image/PNG; charset=x"); null for
    // another type.
    static const ImageFormat *byMediaType(QStringView type);
    // By the ending of a path's file name ("a.JPG", "dir/.png"); null without a known one.
    static const ImageFormat *byPath(QStringView path);
    // The format whose signature the bytes start with; null when none.
    static const ImageFormat *sniffed(QByteArrayView head);
    // The endings of the formats collected as inputs, lower case, in table order.
    static QStringList inputEndings();
};
