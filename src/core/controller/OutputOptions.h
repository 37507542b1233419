// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ImageFormat.h"
#include "Quality.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class SettingStore;

// What is done to a compressed image besides compressing it: convert it to another type,
// resize it, keep some of its metadata (the service's options: each resize and each convert
// costs one more compression of the month; keeping metadata costs nothing; with none chosen
// the output is fetched as it is), and, on this computer only, the quality it keeps and the
// most bytes it may take.
struct OutputOptions
{
    enum class Convert { Keep, WebP, Avif, Png, Jpeg, Smallest };
    enum class Resize { Off, Scale, Fit, Cover, Thumb };

    // The white the service puts behind transparent pixels when nothing else is chosen.
    static constexpr const char *DefaultBackground = "#ffffff";

    Convert convert = Convert::Keep;
    // Behind transparent pixels when converting to JPEG, which has none.
    QString background = QString::fromLatin1(DefaultBackground);
    Resize resize = Resize::Off;
    int width = 0;  // scale: one of width and height, the other 0
    int height = 0;
    bool preserveCopyright = false;
    bool preserveCreation = false;
    bool preserveLocation = false;
    // On this computer only; the service has one quality of its own.
    Quality quality;
    qint64 maxSize = 0; // bytes; 0: no limit

    // Whether any of the service's options is chosen.
    bool any() const;
    // Compressions each image costs: the upload, plus one for a resize and one for a convert.
    int compressionsPerImage() const;

    // The body of the request that applies them to a compressed image.
    nlohmann::ordered_json requestBody() const;
    // Canonical text of what shapes the output (for the index of originals), merged into key;
    // local: the output is made on this computer, where the quality and the size limit shape
    // it too.
    void addToKey(nlohmann::ordered_json &key, bool local) const;
    // "WebP · fit 800×600 · keeps copyright": what a row says shaped its output; empty for none.
    QString describe() const;

    // The media types a convert asks for, in order; empty when keeping the type.
    QStringList convertTypes() const;
    // The one format a convert makes; null for Keep and Smallest.
    static const ImageFormat *convertFormat(Convert convert);
    // Whether the convert goes to a format without transparency, which wants the background.
    static bool needsBackground(Convert convert);

    // The texts the terminal options and the preference file use. A parse fails (none) with
    // *error set to what is wrong.
    static QString convertName(Convert convert); // "keep", "webp", "avif", "png", "jpeg", "smallest"
    static constexpr Convert Converts[] = {Convert::Keep, Convert::WebP, Convert::Avif, Convert::Png, Convert::Jpeg,
                                           Convert::Smallest};
    static std::optional<Convert> parseConvert(const QString &text, QString *error);
    static QString resizeName(Resize resize); // "off", "scale", "fit", "cover", "thumb"
    static constexpr Resize Resizes[] = {Resize::Off, Resize::Scale, Resize::Fit, Resize::Cover, Resize::Thumb};
    // "off", "scale:800", "scale:x600", "fit:800x600", "cover:…", "thumb:…"
    QString resizeText() const;
    bool parseResize(const QString &text, QString *error);
    // "copyright,creation,location" (any of them, in any order), or "" for none.
    QString preserveText() const;
    bool parsePreserve(const QString &text, QString *error);
    // "#rgb", "#rrggbb", "white" or "black", as the service takes them; the pattern is not
    // anchored, so a view's validator can also tell a beginning of one.
    static QRegularExpression backgroundPattern();
    static bool isBackground(const QString &text);

    // What the user stored (Settings: convert, background, resize, preserve, quality, maxSize);
    // a stored text that does not parse counts as not chosen. Throws SettingsError when the
    // store cannot be read.
    static QCoro::Task<OutputOptions> stored(SettingStore &settings);
};
