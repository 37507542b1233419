// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// "Compress with:": the service when it can serve and this computer otherwise (Automatic),
// only the service, or only this computer.
struct EngineChoice
{
    enum class Choice { Automatic, Service, Local };
    static constexpr Choice Choices[] = {Choice::Automatic, Choice::Service, Choice::Local};
    static constexpr Choice Default = Choice::Automatic;

    // "auto", "tinypng", "local": the terminal's --engine and the preference file use these.
    static QString name(Choice choice);
    // None with *error set to what is wrong.
    static std::optional<Choice> parse(const QString &text, QString *error);
};
