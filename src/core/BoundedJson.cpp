// SPDX-License-Identifier: GPL-3.0-or-later
#include "BoundedJson.h"

#include <stdexcept>
#include <string>

// Parses JSON with a callback that throws as soon as an object or array opens too deep, so the
// rest is never read.
nlohmann::ordered_json BoundedJson::parse(const QByteArray &text, int maxDepth)
{
    using json = nlohmann::ordered_json;
    if (text.contains('\0'))
        throw std::runtime_error("the text holds a NUL byte");
    const json::parser_callback_t limitDepth = [maxDepth](int depth, json::parse_event_t event, json &) {
        // The outermost container has depth 0: with maxDepth 2, [[1]] passes and [[[1]]] throws.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
            && depth >= maxDepth)
            throw std::runtime_error("JSON nested deeper than " + std::to_string(maxDepth) + " levels");
        return true;
    };
    return json::parse(text.constBegin(), text.constEnd(), limitDepth);
}
