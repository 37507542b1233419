// SPDX-License-Identifier: GPL-3.0-or-later
#include "Quality.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>

// Maps four presets and a numeric scale onto each other, as levels and as text. Only the level is
// stored, so a preset is recognised by comparing levels: a quality made from the number 80 equals
// High and is named "high". What name returns, parse reads back to the same level.
Quality::Quality(Preset preset)
    : m_level(levelOf(preset))
{
}

Quality Quality::fromLevel(int level)
{
    Quality quality;
    quality.m_level = std::clamp(level, Lowest, Highest);
    return quality;
}

int Quality::levelOf(Preset preset)
{
    // Balanced leaves the switch for the return below it, which also serves a value outside the
    // enum.
    switch (preset) {
    case Preset::Smallest:
        return 40;
    case Preset::Balanced:
        break;
    case Preset::High:
        return 80;
    case Preset::Lossless:
        return Highest;
    }
    return 60;
}

QString Quality::presetName(Preset preset)
{
    switch (preset) {
    case Preset::Smallest:
        return QStringLiteral("smallest");
    case Preset::Balanced:
        break;
    case Preset::High:
        return QStringLiteral("high");
    case Preset::Lossless:
        return QStringLiteral("lossless");
    }
    return QStringLiteral("balanced");
}

std::optional<Quality::Preset> Quality::preset() const
{
    for (const Preset preset : Presets) {
        if (levelOf(preset) == m_level)
            return preset;
    }
    return std::nullopt;
}

QString Quality::name() const
{
    if (const std::optional<Preset> named = preset())
        return presetName(*named);
    return QString::number(m_level);
}

std::optional<Quality> Quality::parse(const QString &text, QString *error)
{
    QStringList names;
    for (const Preset preset : Presets) {
        if (text == presetName(preset))
            return Quality(preset);
        names << presetName(preset);
    }
    bool ok = false;
    const int level = text.toInt(&ok);
    // Out of range is refused here, not clamped as in fromLevel: "0" and "101" give an error.
    // toInt would accept "+60", hence the test for the sign.
    if (ok && level >= Lowest && level <= Highest && !text.startsWith(QLatin1Char('+')))
        return fromLevel(level);
    // The typed text is filled in last, so a "%1" inside it stays as typed.
    if (error)
        *error = QCoreApplication::translate("Quality", "wants one of %1 or a number from %2 to %3, not \"%4\"")
                     .arg(names.join(QStringLiteral(", ")))
                     .arg(Lowest)
                     .arg(Highest)
                     .arg(text);
    return std::nullopt;
}
