// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputOptions.h"

#include "SettingStore.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Larger than any camera's frame; the service refuses what it cannot make.
constexpr int MaxSide = 32000;

// Pairs each method with its word, read in both directions: resizeName goes from value to word,
// parseResize from word to value. Off has no row, so each of them deals with "off" by itself.
struct ResizeName
{
    OutputOptions::Resize resize;
    const char *name;
};
constexpr ResizeName resizeNames[] = {
    {OutputOptions::Resize::Scale, "scale"},
    {OutputOptions::Resize::Fit, "fit"},
    {OutputOptions::Resize::Cover, "cover"},
    {OutputOptions::Resize::Thumb, "thumb"},
};

// Only converts that name exactly one format have a row. Keep and Smallest are missing on purpose:
// convertFormat returns null for them, and its callers take null as the sign to handle those two
// themselves.
struct ConvertFormat
{
    OutputOptions::Convert convert;
    ImageFormat::Id format;
};
constexpr ConvertFormat convertFormats[] = {
    {OutputOptions::Convert::WebP, ImageFormat::Id::WebP},
    {OutputOptions::Convert::Avif, ImageFormat::Id::Avif},
    {OutputOptions::Convert::Png, ImageFormat::Id::Png},
    {OutputOptions::Convert::Jpeg, ImageFormat::Id::Jpeg},
};

QString mediaTypeOf(ImageFormat::Id id)
{
    return QLatin1String(ImageFormat::of(id).mediaType);
}

// The resize method as a person reads it; resizeName is the service's word for it.
QString resizeWords(OutputOptions::Resize resize)
{
    // The words are spelled out in each translate call, not taken from resizeNames, because Qt's
    // lupdate finds only literals in the source. Off leaves the switch for the return below.
    switch (resize) {
    case OutputOptions::Resize::Off:
        break;
    case OutputOptions::Resize::Scale:
        return QCoreApplication::translate("OutputOptions", "scale");
    case OutputOptions::Resize::Fit:
        return QCoreApplication::translate("OutputOptions", "fit");
    case OutputOptions::Resize::Cover:
        return QCoreApplication::translate("OutputOptions", "cover");
    case OutputOptions::Resize::Thumb:
        return QCoreApplication::translate("OutputOptions", "thumb");
    }
    return QCoreApplication::translate("OutputOptions", "off");
}

} // namespace

QString OutputOptions::resizeName(Resize resize)
{
    for (const ResizeName &entry : resizeNames) {
        if (entry.resize == resize)
            return QString::fromLatin1(entry.name);
    }
    return QStringLiteral("off");
}

namespace {

// One side in pixels, from 1 to MaxSide: "32000" passes, "32001" does not. 0 is refused because a
// width or height of 0 means that side is not set. Empty and overflowing texts fail in toInt, but
// "+800" would get through it, hence the check for the sign.
std::optional<int> side(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 1 || value > MaxSide || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

} // namespace

bool OutputOptions::any() const
{
    // The background does not count, since requestBody sends it only along with a convert that
    // needs it. Quality and maxSize do not count either: they never enter the request.
    return convert != Convert::Keep || resize != Resize::Off || preserveCopyright || preserveCreation
        || preserveLocation;
}

int OutputOptions::compressionsPerImage() const
{
    // A resize together with a convert makes 3. Smallest adds one like the other converts,
    // although it asks for two types.
    return 1 + (resize != Resize::Off ? 1 : 0) + (convert != Convert::Keep ? 1 : 0);
}

const ImageFormat *OutputOptions::convertFormat(Convert value)
{
    for (const ConvertFormat &entry : convertFormats) {
        if (entry.convert == value)
            return &ImageFormat::of(entry.format);
    }
    return nullptr;
}

bool OutputOptions::needsBackground(Convert value)
{
    const ImageFormat *format = convertFormat(value);
    // Keep and Smallest have no single format, so they answer false and requestBody adds no
    // background for them.
    return format && !format->transparency;
}

QStringList OutputOptions::convertTypes() const
{
    if (const ImageFormat *format = convertFormat(convert))
        return {QLatin1String(format->mediaType)};
    if (convert == Convert::Smallest)
        return {mediaTypeOf(ImageFormat::Id::Avif), mediaTypeOf(ImageFormat::Id::WebP)};
    return {};
}

// Holds only what was chosen, so with nothing chosen it is an empty object. An ordered_json keeps
// keys in the order they were added, and addToKey puts this body into the key of the index:
// changing the order or the spelling here changes the key for the same options.
nlohmann::ordered_json OutputOptions::requestBody() const
{
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    if (resize != Resize::Off) {
        nlohmann::ordered_json method{{"method", resizeName(resize).toStdString()}};
        // A side of 0 is left out, not sent as 0, so a scale carries just the one side that was
        // given.
        if (width > 0)
            method["width"] = width;
        if (height > 0)
            method["height"] = height;
        body["resize"] = method;
    }
    const QStringList types = convertTypes();
    if (!types.isEmpty()) {
        nlohmann::ordered_json list = nlohmann::ordered_json::array();
        for (const QString &type : types)
            list.push_back(type.toStdString());
        // Both pairs of braces matter: the inner one is a key with its value, the outer one the
        // object around it. With a single pair the JSON library would build an array of two
        // elements.
        body["convert"] = {{"type", list}};
        // A type without transparency: the service wants to know what goes behind it.
        if (needsBackground(convert))
            body["transform"] = {{"background", background.toStdString()}};
    }
    if (preserveCopyright || preserveCreation || preserveLocation) {
        nlohmann::ordered_json keep = nlohmann::ordered_json::array();
        if (preserveCopyright)
            keep.push_back("copyright");
        if (preserveCreation)
            keep.push_back("creation");
        if (preserveLocation)
            keep.push_back("location");
        body["preserve"] = keep;
    }
    return body;
}

void OutputOptions::addToKey(nlohmann::ordered_json &key, bool local) const
{
    // The request itself is what shapes the output.
    if (any())
        key["options"] = requestBody();
    if (!local)
        return;
    // Written even when it is the default, whereas maxSize appears only when there is a limit. An
    // output made by the service gets neither, so changing them leaves its key as it was.
    key["quality"] = quality.name().toStdString();
    if (maxSize > 0)
        key["maxSize"] = maxSize;
}

QString OutputOptions::describe() const
{
    QStringList parts;
    if (const ImageFormat *format = convertFormat(convert))
        parts << QLatin1String(format->name);
    else if (convert == Convert::Smallest)
        parts << QCoreApplication::translate("OutputOptions", "smallest of WebP and AVIF");
    // A scale has one side, so it reads "scale 800 wide" or "scale 600 high"; the other methods
    // show both, as in "fit 800×600".
    if (resize != Resize::Off) {
        const QString w = width > 0 ? QString::number(width) : QString();
        const QString h = height > 0 ? QString::number(height) : QString();
        parts << resizeWords(resize) + QLatin1Char(' ')
                + (resize == Resize::Scale ? (width > 0 ? QCoreApplication::translate("OutputOptions", "%1 wide").arg(w)
                                                        : QCoreApplication::translate("OutputOptions", "%1 high").arg(h))
                                           : w + QStringLiteral("×") + h);
    }
    QStringList kept;
    if (preserveCopyright)
        kept << QCoreApplication::translate("OutputOptions", "copyright");
    if (preserveCreation)
        kept << QCoreApplication::translate("OutputOptions", "creation date");
    if (preserveLocation)
        kept << QCoreApplication::translate("OutputOptions", "location");
    if (!kept.isEmpty())
        parts << QCoreApplication::translate("OutputOptions", "keeps %1").arg(kept.join(QStringLiteral(", ")));
    return parts.join(QStringLiteral(" · "));
}

QString OutputOptions::convertName(Convert value)
{
    if (const ImageFormat *format = convertFormat(value))
        return QLatin1String(format->key);
    return value == Convert::Smallest ? QStringLiteral("smallest") : QStringLiteral("keep");
}

// Compares with what convertName gives for each value, so the two cannot drift apart; the match is
// exact, including case. The names gathered on the way serve only the error. "keep" is accepted
// but not listed there, and the last name is set apart to follow the "or".
std::optional<OutputOptions::Convert> OutputOptions::parseConvert(const QString &text, QString *error)
{
    QStringList targets;
    for (const Convert value : Converts) {
        if (convertName(value) == text)
            return value;
        if (value != Convert::Keep)
            targets << convertName(value);
    }
    *error = QStringLiteral("wants %1 or %2").arg(targets.mid(0, targets.size() - 1).join(QStringLiteral(", ")), targets.last());
    return std::nullopt;
}

// The reverse of parseResize. A scale with width 0 is taken to go by height, so height 600 is
// written "scale:x600".
QString OutputOptions::resizeText() const
{
    switch (resize) {
    case Resize::Off:
        return QStringLiteral("off");
    case Resize::Scale:
        return width > 0 ? QStringLiteral("scale:%1").arg(width) : QStringLiteral("scale:x%1").arg(height);
    case Resize::Fit:
    case Resize::Cover:
    case Resize::Thumb:
        break;
    }
    return QStringLiteral("%1:%2x%3").arg(resizeName(resize)).arg(width).arg(height);
}

// The fields change only once the whole text has been accepted; on failure resize, width and
// height stay as they were, which stored() relies on.
bool OutputOptions::parseResize(const QString &text, QString *error)
{
    if (text == QLatin1String("off")) {
        resize = Resize::Off;
        width = height = 0;
        return true;
    }
    // Splits at the first colon: "fit:800x600" gives "fit" and "800x600". Without a colon the size
    // is empty, and side() then refuses it.
    const QString method = text.section(QLatin1Char(':'), 0, 0);
    const QString size = text.section(QLatin1Char(':'), 1);
    for (const ResizeName &entry : resizeNames) {
        if (method != QLatin1String(entry.name))
            continue;
        if (entry.resize == Resize::Scale) {
            // Exactly one side: the service keeps the proportions.
            const bool byHeight = size.startsWith(QLatin1Char('x'));
            // A leading "x" means the number is the height. "scale:800x600" fails here, since
            // "800x600" is not a number.
            const std::optional<int> value = side(byHeight ? size.mid(1) : size);
            if (!value) {
                *error = QStringLiteral("scale wants one side: scale:WIDTH or scale:xHEIGHT");
                return false;
            }
            resize = Resize::Scale;
            // The other side is set to 0, so a size left from an earlier method does not end up in
            // the request.
            width = byHeight ? 0 : *value;
            height = byHeight ? *value : 0;
            return true;
        }
        // The height is everything after the first "x", so "800x" fails on an empty height and
        // "800x600x2" on "600x2".
        const std::optional<int> w = side(size.section(QLatin1Char('x'), 0, 0));
        const std::optional<int> h = side(size.section(QLatin1Char('x'), 1));
        if (size.count(QLatin1Char('x')) != 1 || !w || !h) {
            *error = QStringLiteral("%1 wants both sides: %1:WIDTHxHEIGHT").arg(method);
            return false;
        }
        resize = entry.resize;
        width = *w;
        height = *h;
        return true;
    }
    *error = QStringLiteral("wants scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH");
    return false;
}

QString OutputOptions::preserveText() const
{
    QStringList kept;
    if (preserveCopyright)
        kept << QStringLiteral("copyright");
    if (preserveCreation)
        kept << QStringLiteral("creation");
    if (preserveLocation)
        kept << QStringLiteral("location");
    return kept.join(QLatin1Char(','));
}

bool OutputOptions::parsePreserve(const QString &text, QString *error)
{
    bool copyright = false, creation = false, location = false;
    if (!text.isEmpty()) {
        for (const QString &part : text.split(QLatin1Char(','))) {
            if (part == QLatin1String("copyright"))
                copyright = true;
            else if (part == QLatin1String("creation"))
                creation = true;
            else if (part == QLatin1String("location"))
                location = true;
            else {
                *error = QStringLiteral("wants any of copyright, creation, location, separated by commas");
                return false;
            }
        }
    }
    preserveCopyright = copyright;
    preserveCreation = creation;
    preserveLocation = location;
    return true;
}

QRegularExpression OutputOptions::backgroundPattern()
{
    return QRegularExpression(QStringLiteral("#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})|white|black"));
}

bool OutputOptions::isBackground(const QString &text)
{
    // anchoredPattern puts the alternatives in a group before anchoring, so the anchors hold for
    // each of them and not just the first and last. Being static, the expression is built once.
    static const QRegularExpression whole(QRegularExpression::anchoredPattern(backgroundPattern().pattern()));
    return whole.match(text).hasMatch();
}

// The store is taken by reference and used after each suspension, so it must outlive the task. The
// options start from their defaults and the two parsers change nothing on failure, which is how a
// text that does not parse ends up as not chosen.
QCoro::Task<OutputOptions> OutputOptions::stored(SettingStore &settings)
{
    OutputOptions options;
    QString ignored; // each text was checked by its setting
    options.convert = co_await settings.value(Settings::convert);
    options.background = co_await settings.value(Settings::background);
    options.parseResize(co_await settings.value(Settings::resize), &ignored);
    options.parsePreserve(co_await settings.value(Settings::preserve), &ignored);
    options.quality = co_await settings.value(Settings::quality);
    options.maxSize = co_await settings.value(Settings::maxSize);
    co_return options;
}
