// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The service's result record for one upload, read from its JSON answer and never changed.
// fromJson throws (nlohmann::json::exception or std::runtime_error) on a missing size or a
// value of the wrong JSON type; the upload turns that into a missing result.
struct Input
{
    qint64 size = 0;
    std::optional<QString> type;

    static Input fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

struct Output
{
    qint64 size = 0;
    std::optional<QString> type;
    std::optional<qint64> width;
    std::optional<qint64> height;
    std::optional<double> ratio;
    std::optional<QString> url;

    static Output fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;
};

struct TinyImageInfo
{
    std::optional<Input> input;
    std::optional<Output> output;

    static TinyImageInfo fromJson(const nlohmann::ordered_json &json);
    nlohmann::ordered_json toJson() const;

    // The record from the service's answer body as it came: UTF-8 (a leading byte order mark
    // is dropped), JSON nested at most MaxAnswerDepth levels, then fromJson. Never throws: on
    // failure it returns none and says why in *why. *parsed, when given, receives the JSON
    // document once it has parsed, even when it is not a record; it is left as it was otherwise.
    static constexpr int MaxAnswerDepth = 32;
    static std::optional<TinyImageInfo> fromAnswer(const QByteArray &utf8, QString *why = nullptr,
                                                   nlohmann::ordered_json *parsed = nullptr);
};
