// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// "Quality:": how close to its original a picture made on this computer must look. One scale
// for every format, from 1 (smallest files) to 100 (Lossless: the pixels unchanged); the
// presets are points on it. The engine turns a level into a target on its perceptual measure.
// The service has one quality of its own and takes none of this.
class Quality
{
public:
    enum class Preset { Smallest, Balanced, High, Lossless };
    static constexpr Preset Presets[] = {Preset::Smallest, Preset::Balanced, Preset::High, Preset::Lossless};
    static constexpr Preset Default = Preset::Balanced;
    static constexpr int Lowest = 1;
    static constexpr int Highest = 100; // Lossless

    Quality() = default;
    Quality(Preset preset); // NOLINT: a preset is a quality
    // A level on the scale, clamped into it.
    static Quality fromLevel(int level);

    // "smallest", "balanced", "high", "lossless" or a whole number from 1 to 100: the terminal's
    // --quality and the preference file use these. None with *error set to what is wrong.
    static std::optional<Quality> parse(const QString &text, QString *error);
    // The preset's name, or the number for a level between them.
    QString name() const;
    static QString presetName(Preset preset);
    static int levelOf(Preset preset);

    int level() const { return m_level; }
    // The preset this level is, if it is one.
    std::optional<Preset> preset() const;
    bool isLossless() const { return m_level >= Highest; }
    // High and above: Automatic makes these on this computer, whose quality is the user's.
    bool isAboveService() const { return m_level >= levelOf(Preset::High); }

    friend bool operator==(const Quality &, const Quality &) = default;

private:
    int m_level = levelOf(Default);
};
