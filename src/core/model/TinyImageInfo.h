#pragma once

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
};
