// SPDX-License-Identifier: GPL-3.0-or-later
#include "KeepDates.h"

#include "SettingStore.h"

QString KeepDates::name(bool keep)
{
    return keep ? QStringLiteral("true") : QStringLiteral("false");
}

std::optional<bool> KeepDates::parse(const QString &text)
{
    for (const bool keep : {true, false}) {
        if (text == name(keep))
            return keep;
    }
    return std::nullopt;
}

QCoro::Task<bool> KeepDates::stored(SettingStore &settings)
{
    const std::optional<QString> text = co_await settings.getPreference(QString::fromLatin1(Key));
    co_return text ? parse(*text).value_or(Default) : Default;
}
