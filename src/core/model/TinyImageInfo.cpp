// SPDX-License-Identifier: GPL-3.0-or-later
#include "TinyImageInfo.h"

#include "BoundedJson.h"

#include <QStringDecoder>

#include <limits>
#include <stdexcept>

using nlohmann::ordered_json;

namespace {

// Missing key and null read the same: absent.
const ordered_json *optionalValue(const ordered_json &object, const char *key)
{
    const auto it = object.find(key);
    if (it == object.end() || it->is_null())
        return nullptr;
    // Points into object, so it is good only while object lives unchanged.
    return &*it;
}

// Called before any key is looked up; what starts the message, as in: "input" must be a JSON
// object, but is array.
void requireObject(const ordered_json &json, const char *what)
{
    if (!json.is_object())
        throw std::runtime_error(std::string(what) + " must be a JSON object, but is "
                                 + json.type_name());
}

// Sizes and pixel counts are written without a fraction part; 12.0 is not a size.
qint64 readInteger(const ordered_json &value, const char *key)
{
    // The library's type name for a fraction is just "number", which would not tell what is wrong,
    // hence the separate words.
    if (!value.is_number_integer())
        throw std::runtime_error(std::string("\"") + key + "\" must be an integer, but is "
                                 + (value.is_number() ? "a fractional number" : value.type_name()));
    // The library's parser stores non-negative integers as unsigned 64-bit. Without this check
    // 9223372036854775808, one past the qint64 maximum, would turn negative in the conversion
    // below.
    if (value.is_number_unsigned()
        && value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
        throw std::runtime_error(std::string("\"") + key + "\" is out of range");
    return value.get<qint64>();
}

// A null value counts as missing here too, since the lookup goes through optionalValue.
qint64 readRequiredInteger(const ordered_json &object, const char *key)
{
    const ordered_json *value = optionalValue(object, key);
    if (!value)
        throw std::runtime_error(std::string("\"") + key + "\" is missing");
    return readInteger(*value, key);
}

// Only an absent or null value gives none; a present one of the wrong type still throws.
std::optional<qint64> readOptionalInteger(const ordered_json &object, const char *key)
{
    if (const ordered_json *value = optionalValue(object, key))
        return readInteger(*value, key);
    return std::nullopt;
}

// A ratio of exactly 1 may come written as 1, so integral numbers are accepted too.
std::optional<double> readOptionalNumber(const ordered_json &object, const char *key)
{
    const ordered_json *value = optionalValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_number())
        throw std::runtime_error(std::string("\"") + key + "\" must be a number, but is "
                                 + value->type_name());
    return value->get<double>();
}

std::optional<QString> readOptionalString(const ordered_json &object, const char *key)
{
    const ordered_json *value = optionalValue(object, key);
    if (!value)
        return std::nullopt;
    if (!value->is_string())
        throw std::runtime_error(std::string("\"") + key + "\" must be a string, but is "
                                 + value->type_name());
    // The reference saves a copy of the string; fromStdString reads it as UTF-8, which is how the
    // library holds it.
    return QString::fromStdString(value->get_ref<const std::string &>());
}

// Keeps the key in the written object, with null for no value, which readOptionalString reads back
// as none.
ordered_json stringOrNull(const std::optional<QString> &text)
{
    return text ? ordered_json(text->toStdString()) : ordered_json(nullptr);
}

// The same for numbers: used with qint64 for width and height and with double for ratio.
template<typename T>
ordered_json valueOrNull(const std::optional<T> &value)
{
    return value ? ordered_json(*value) : ordered_json(nullptr);
}

} // namespace

// Keys other than the ones read here are ignored, so an answer with additional fields is still
// accepted.
Input Input::fromJson(const ordered_json &json)
{
    requireObject(json, "\"input\"");
    Input input;
    input.size = readRequiredInteger(json, "size");
    input.type = readOptionalString(json, "type");
    return input;
}

ordered_json Input::toJson() const
{
    // ordered_json keeps keys in the order they are added, so the order of these assignments is
    // the order written out.
    ordered_json json = ordered_json::object();
    json["size"] = size;
    json["type"] = stringOrNull(type);
    return json;
}

Output Output::fromJson(const ordered_json &json)
{
    requireObject(json, "\"output\"");
    Output output;
    // The only required value: an output with nothing but a size is a full record, the rest
    // staying empty.
    output.size = readRequiredInteger(json, "size");
    output.type = readOptionalString(json, "type");
    output.width = readOptionalInteger(json, "width");
    output.height = readOptionalInteger(json, "height");
    output.ratio = readOptionalNumber(json, "ratio");
    output.url = readOptionalString(json, "url");
    return output;
}

ordered_json Output::toJson() const
{
    ordered_json json = ordered_json::object();
    json["size"] = size;
    json["type"] = stringOrNull(type);
    json["width"] = valueOrNull(width);
    json["height"] = valueOrNull(height);
    json["ratio"] = valueOrNull(ratio);
    json["url"] = stringOrNull(url);
    return json;
}

TinyImageInfo TinyImageInfo::fromJson(const ordered_json &json)
{
    requireObject(json, "the answer");
    TinyImageInfo info;
    // Both parts are optional, so {} gives a record with neither; a part that is present but
    // malformed throws and fails the whole record.
    if (const ordered_json *input = optionalValue(json, "input"))
        info.input = Input::fromJson(*input);
    if (const ordered_json *output = optionalValue(json, "output"))
        info.output = Output::fromJson(*output);
    return info;
}

// Unlike the values inside them, an absent input or output is left out altogether instead of being
// written as null.
ordered_json TinyImageInfo::toJson() const
{
    ordered_json json = ordered_json::object();
    if (input)
        json["input"] = input->toJson();
    if (output)
        json["output"] = output->toJson();
    return json;
}

// Checks the raw bytes, then the encoding, then the JSON, then the record, and stops at the first
// that fails.
std::optional<TinyImageInfo> TinyImageInfo::fromAnswer(const QByteArray &utf8, QString *why, ordered_json *parsed)
{
    auto refuse = [why](const QString &reason) -> std::optional<TinyImageInfo> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    // The parser reads a NUL byte as the end of its input and would ignore what follows;
    // JSON text never holds one.
    if (utf8.contains('\0'))
        return refuse(QStringLiteral("the answer holds a NUL byte"));
    // Stateless makes a character cut off at the end an error; otherwise the decoder would hold
    // its bytes back for a next call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result becomes a QString, so hasError means something only
    // after this line.
    const QString text = decoder.decode(utf8);
    if (decoder.hasError())
        return refuse(QStringLiteral("the answer is not valid UTF-8"));
    try {
        ordered_json json = BoundedJson::parse(text.toUtf8(), MaxAnswerDepth);
        // Handed over before fromJson, which may throw, so that the caller can still look at an
        // answer that is not a record.
        if (parsed)
            *parsed = json;
        return fromJson(json);
    } catch (const std::exception &e) {
        // Catches the parser's own exceptions as well as the runtime errors thrown above, as both
        // derive from std::exception.
        return refuse(QString::fromUtf8(e.what()));
    }
}
