// SPDX-License-Identifier: GPL-3.0-or-later
#include "OptionsRequest.h"

#include <QRegularExpression>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <climits>

using json = nlohmann::ordered_json;

namespace {

// Turns a JSON request body into checked image options and computes the pixel size a resize leads
// to. parse hands each top-level value to the helper for its key, which fills the shared
// OptionsRequest or writes a reason and returns false. The first refusal ends parsing, and the
// partly filled options are dropped. The rule that spans two options waits until every key has
// been read. resultSize uses only the stored resize and relies on the checks made while parsing.
const QList<QByteArray> ConvertibleTypes = {"image/png", "image/jpeg", "image/webp", "image/avif"};
// What "*/*" stands for: the smallest of these.
const QList<QByteArray> AnyType = {"image/png", "image/jpeg", "image/webp"};
const QList<QByteArray> Preservable = {"copyright", "creation", "location"};

// Shows a value in error messages as compact JSON, so a string keeps its quotes and "12" can be
// told from 12.
QString quoted(const json &value)
{
    return QString::fromStdString(value.dump());
}

// A positive integer that fits an int; JSON gives non-negative integers as unsigned.
std::optional<int> positive(const json &value)
{
    // This also turns away -5, 100.0 and "100": a negative number, a float and a string are all
    // other JSON types.
    if (!value.is_number_unsigned())
        return std::nullopt;
    // Read at full width before the range check, so that 4294967297 is refused instead of wrapping
    // to 1.
    const auto number = value.get<std::uint64_t>();
    if (number < 1 || number > std::uint64_t(INT_MAX))
        return std::nullopt;
    return int(number);
}

// Collects the keys in any order first, then checks the sizes against the method, because the
// method may come after them in the object.
bool parseResize(const json &value, OptionsRequest &options, QString &error)
{
    if (!value.is_object()) {
        error = QStringLiteral("resize must be an object, not %1").arg(quoted(value));
        return false;
    }
    // Filled locally and stored in options only once every check has passed.
    OptionsRequest::Resize resize;
    for (const auto &[key, item] : value.items()) {
        if (key == "method") {
            if (!item.is_string()) {
                error = QStringLiteral("resize method must be a string, not %1").arg(quoted(item));
                return false;
            }
            resize.method = QByteArray::fromStdString(item.get<std::string>());
        } else if (key == "width" || key == "height") {
            const std::optional<int> size = positive(item);
            if (!size) {
                error = QStringLiteral("resize %1 must be a positive integer, not %2")
                            .arg(QString::fromStdString(key), quoted(item));
                return false;
            }
            (key == "width" ? resize.width : resize.height) = *size;
        } else {
            error = QStringLiteral("resize takes no key \"%1\"").arg(QString::fromStdString(key));
            return false;
        }
    }
    // positive never yields 0, so a size above 0 means the key was given.
    const bool width = resize.width > 0;
    const bool height = resize.height > 0;
    if (resize.method.isEmpty()) {
        error = QStringLiteral("resize needs a method");
        return false;
    }
    if (resize.method == "scale") {
        // Equal flags mean both or neither was given; scale needs exactly one, as the other side
        // follows from the source's proportions.
        if (width == height) {
            error = QStringLiteral("resize method scale takes either a width or a height, not %1")
                        .arg(width ? QStringLiteral("both") : QStringLiteral("neither"));
            return false;
        }
    } else if (resize.method == "fit" || resize.method == "cover" || resize.method == "thumb") {
        if (!width || !height) {
            error = QStringLiteral("resize method %1 needs both a width and a height")
                        .arg(QString::fromUtf8(resize.method));
            return false;
        }
    } else {
        error = QStringLiteral("resize method \"%1\" is not one of scale, fit, cover, thumb")
                    .arg(QString::fromUtf8(resize.method));
        return false;
    }
    options.resize = resize;
    return true;
}

// Appends the accepted types in the order they are first named, without duplicates.
bool parseConvert(const json &value, OptionsRequest &options, QString &error)
{
    if (!value.is_object()) {
        error = QStringLiteral("convert must be an object, not %1").arg(quoted(value));
        return false;
    }
    for (const auto &[key, item] : value.items()) {
        if (key != "type") {
            error = QStringLiteral("convert takes no key \"%1\"").arg(QString::fromStdString(key));
            return false;
        }
    }
    if (!value.contains("type")) {
        error = QStringLiteral("convert needs a type");
        return false;
    }
    const json &type = value["type"];
    // A single string is wrapped, so "image/png" becomes ["image/png"] and one loop serves both
    // forms.
    const json asked = type.is_array() ? type : json::array({type});
    if (asked.empty()) {
        error = QStringLiteral("convert type must name at least one type");
        return false;
    }
    for (const json &item : asked) {
        if (!item.is_string()) {
            error = QStringLiteral("convert type must be a string or a list of strings, not %1")
                        .arg(quoted(item));
            return false;
        }
        const QByteArray name = QByteArray::fromStdString(item.get<std::string>());
        if (!ConvertibleTypes.contains(name) && name != "*/*") {
            error = QStringLiteral("convert type \"%1\" is not one of image/png, image/jpeg, "
                                   "image/webp, image/avif, */*")
                        .arg(QString::fromUtf8(name));
            return false;
        }
        for (const QByteArray &candidate : name == "*/*" ? AnyType : QList<QByteArray>{name}) {
            if (!options.types.contains(candidate))
                options.types.append(candidate);
        }
    }
    return true;
}

// An empty object is accepted and leaves the background unset, which matters for the JPEG check in
// parse.
bool parseTransform(const json &value, OptionsRequest &options, QString &error)
{
    static const QRegularExpression hex(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!value.is_object()) {
        error = QStringLiteral("transform must be an object, not %1").arg(quoted(value));
        return false;
    }
    for (const auto &[key, item] : value.items()) {
        if (key != "background") {
            error = QStringLiteral("transform takes no key \"%1\"").arg(QString::fromStdString(key));
            return false;
        }
        // A value that is not a string becomes an empty colour, which fails all three tests below
        // and so gets the same error.
        const QString colour = item.is_string() ? QString::fromStdString(item.get<std::string>())
                                                : QString();
        if (colour != QLatin1String("white") && colour != QLatin1String("black")
            && !hex.match(colour).hasMatch()) {
            error = QStringLiteral("transform background must be \"white\", \"black\" or "
                                   "\"#rrggbb\", not %1")
                        .arg(quoted(item));
            return false;
        }
        options.background = colour.toUtf8();
    }
    return true;
}

bool parsePreserve(const json &value, OptionsRequest &options, QString &error)
{
    if (!value.is_array()) {
        error = QStringLiteral("preserve must be a list, not %1").arg(quoted(value));
        return false;
    }
    for (const json &item : value) {
        // As with colours, a non-string turns into an empty name that is not in the list. Repeated
        // names are kept.
        const QByteArray name = item.is_string()
            ? QByteArray::fromStdString(item.get<std::string>()) : QByteArray();
        if (!Preservable.contains(name)) {
            error = QStringLiteral("preserve %1 is not one of copyright, creation, location")
                        .arg(quoted(item));
            return false;
        }
        options.preserve.append(name);
    }
    return true;
}

} // namespace

std::optional<OptionsRequest> OptionsRequest::parse(const QByteArray &body, QString *error)
{
    QString why;
    // The caller may pass a null error; otherwise it is written only on refusal.
    auto refuse = [&](const QString &reason) -> std::optional<OptionsRequest> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    // The last argument turns exceptions off, so malformed JSON comes back as a discarded value.
    const json document = json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (document.is_discarded())
        return refuse(QStringLiteral("the body is not JSON"));
    if (!document.is_object())
        return refuse(QStringLiteral("the body must be a JSON object, not %1").arg(quoted(document)));

    OptionsRequest options;
    // ordered_json keeps the order of the body, so the first bad option in it is the one reported.
    for (const auto &[key, value] : document.items()) {
        bool ok = false;
        if (key == "resize")
            ok = parseResize(value, options, why);
        else if (key == "convert")
            ok = parseConvert(value, options, why);
        else if (key == "transform")
            ok = parseTransform(value, options, why);
        else if (key == "preserve")
            ok = parsePreserve(value, options, why);
        else
            why = QStringLiteral("unknown option \"%1\"").arg(QString::fromStdString(key));
        if (!ok)
            return refuse(why);
    }
    // JPEG has no transparency, so it cannot be the only choice without a colour to fill it.
    if (options.types == QList<QByteArray>{"image/jpeg"} && options.background.isEmpty())
        return refuse(QStringLiteral("convert to image/jpeg needs a transform background"));
    return options;
}

// No method enlarges: each factor is capped at 1.0.
QSize OptionsRequest::resultSize(QSize source) const
{
    if (!resize)
        return source;
    const double w0 = source.width();
    const double h0 = source.height();
    const double w = resize->width;
    const double h = resize->height;
    auto sized = [](double width, double height) {
        // Keeps a thin side from rounding to 0: 1000x1 scaled to width 100 gives 100x1, not 100x0.
        return QSize(std::max(1, qRound(width)), std::max(1, qRound(height)));
    };
    if (resize->method == "scale") {
        // 800x600 with width 400 has factor 0.5 and gives 400x300; width 1600 leaves it at
        // 800x600.
        const double factor = std::min(1.0, resize->width > 0 ? w / w0 : h / h0);
        return sized(w0 * factor, h0 * factor);
    }
    if (resize->method == "fit") {
        // The tighter side decides: 800x600 in a 400x400 box takes 0.5 over 0.67 and gives
        // 400x300.
        const double factor = std::min({1.0, w / w0, h / h0});
        return sized(w0 * factor, h0 * factor);
    }
    // cover and thumb: exactly the box asked, cut from the source, shrunk to fit it if larger.
    const double factor = std::min({1.0, w0 / w, h0 / h});
    // Here the box is scaled, not the source, so the result keeps the box's proportions: a 600x100
    // box on a 300x200 source has factor 0.5 and gives 300x50.
    return sized(w * factor, h * factor);
}
