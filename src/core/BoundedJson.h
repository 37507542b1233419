// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

// JSON from outside (the service's answers, the preference file) parsed with a bound on its
// nesting. nlohmann's parser does not recurse, but writing, copying or walking a document
// does: one nested deeper than this is refused while parsing, before it can cost stack.
namespace BoundedJson {

constexpr int MaxDepth = 32;

// Throws nlohmann::json::exception on text that is not JSON and std::runtime_error on
// nesting beyond maxDepth levels or a NUL byte (which the parser would take for the end).
nlohmann::ordered_json parse(const QByteArray &text, int maxDepth = MaxDepth);

} // namespace BoundedJson
