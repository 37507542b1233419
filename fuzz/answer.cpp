// SPDX-License-Identifier: GPL-3.0-or-later
// The upload answer: any body gives a record or a failure with a reason, never a crash; a
// record reads back the same from its own writing.
#include "TinyImageInfo.h"

#include <cstdint>
#include <cstdlib>

using nlohmann::ordered_json;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray body(reinterpret_cast<const char *>(data), qsizetype(size));
    QString why;
    ordered_json parsed(ordered_json::value_t::discarded);
    const std::optional<TinyImageInfo> info = TinyImageInfo::fromAnswer(body, &why, &parsed);
    // The client echoes whatever parsed to the console.
    if (!parsed.is_discarded())
        (void)parsed.dump();
    if (!info) {
        if (why.isEmpty())
            std::abort();
        return 0;
    }
    const ordered_json written = info->toJson();
    if (TinyImageInfo::fromJson(written).toJson() != written)
        std::abort();
    const std::optional<TinyImageInfo> again = TinyImageInfo::fromAnswer(QByteArray::fromStdString(written.dump()));
    if (!again || again->toJson() != written)
        std::abort();
    return 0;
}
