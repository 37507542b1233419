// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "EngineChoice.h"
#include "OutputOptions.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <optional>

// The command line of quillby-cli, checked: anything it cannot run is a usage error.
struct CliOptions
{
    Q_DECLARE_TR_FUNCTIONS(CliOptions)

public:
    enum class Action { Run, Help, Version, UsageError };

    QStringList paths;
    std::optional<QString> outputFolder; // -o
    std::optional<QString> suffix;       // --suffix
    std::optional<int> jobs;             // -j
    bool replace = false;                // --replace
    std::optional<bool> keepDates;       // --keep-dates, --no-keep-dates
    bool force = false;                  // --force
    bool watch = false;                  // --watch: paths are folders, watched until stopped
    // The service's options, checked; each one given replaces the stored one.
    std::optional<OutputOptions::Convert> convert; // --convert
    std::optional<QString> background;             // --background
    std::optional<QString> resize;                 // --resize, as the preference file keeps it
    std::optional<QString> preserve;               // --preserve
    std::optional<EngineChoice::Choice> engine;    // --engine
    std::optional<qint64> pixelLimit;              // --pixel-limit, in pixels

    // The stored options with the ones given here put over them.
    OutputOptions applyTo(OutputOptions stored) const;
    bool json = false;
    bool quiet = false;
    bool verbose = false;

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
