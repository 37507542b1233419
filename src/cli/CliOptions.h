// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Setting.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The command line of quillby-cli, checked: anything it cannot run is a usage error. The
// options that set a setting for one run come from the settings' declarations (Settings.h),
// each checked by its setting.
struct CliOptions
{
    Q_DECLARE_TR_FUNCTIONS(CliOptions)

public:
    enum class Action { Run, Help, Version, UsageError };

    QStringList paths;
    bool replace = false;                // --replace
    bool force = false;                  // --force
    bool watch = false;                  // --watch: paths are folders, watched until stopped
    std::optional<qint64> pixelLimit;    // --pixel-limit, in pixels
    bool json = false;
    bool quiet = false;
    bool verbose = false;
    // The settings given, each as its canonical text, in the order of the declarations.
    QList<std::pair<const Setting *, QString>> given;

    std::optional<QString> givenText(const Setting &setting) const
    {
        for (const auto &[which, text] : given) {
            if (which == &setting)
                return text;
        }
        return std::nullopt;
    }
    template<typename T>
    std::optional<T> value(const SettingOf<T> &setting) const
    {
        const std::optional<QString> text = givenText(setting);
        return text ? setting.parse(*text) : std::nullopt;
    }

    struct Parsed;
    // arguments[0] is the program.
    static Parsed parse(const QStringList &arguments);
};

struct CliOptions::Parsed
{
    Action action = Action::UsageError;
    CliOptions options;
    QString error;    // UsageError: what is wrong, in one line
    QString helpText; // the usage text
};
