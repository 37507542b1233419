// SPDX-License-Identifier: GPL-3.0-or-later
// The preference file: any bytes load as an object or fail with a reason; what the store
// writes back loads again to the same text and keeps every string member.
#include "PreferenceStore.h"

#include <cstdint>
#include <cstdlib>

using nlohmann::ordered_json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    const std::optional<ordered_json> root = PreferenceStore::parseFile(bytes, &why);
    if (!root) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    if (!root->is_object())
        std::abort();
    // As the store writes it.
    const std::string text = root->dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n";
    const std::optional<ordered_json> reread = PreferenceStore::parseFile(QByteArray::fromStdString(text));
    if (!reread || reread->dump(2, ' ', false, ordered_json::error_handler_t::replace) + "\n" != text)
        std::abort();
    for (auto it = root->begin(); it != root->end(); ++it) {
        if (!it.value().is_string())
            continue;
        const auto kept = reread->find(it.key());
        if (kept == reread->end() || *kept != it.value())
            std::abort();
        // As value() hands it out.
        (void)QString::fromStdString(it.value().get<std::string>());
    }
    return 0;
}
