// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include "LocalEngine.h"
#include "Settings.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <map>

namespace {

// Turns the argument list into checked options, or into a request for help, the version or a usage
// error. Two sorts of option go into one parser: those made from the settings' declarations by the
// two helpers here, and the program's own. parse() reads both back, the first as canonical text in
// the given list, the second as plain fields, and refuses combinations that clash. It stops at the
// first error and prints nothing: the result's action tells the caller what to do.
QCommandLineOption optionOf(const Setting &setting)
{
    const Setting::Option &option = setting.option();
    QStringList names;
    if (option.shortName)
        names << QString::fromLatin1(option.shortName);
    // The long name goes last, and parse() relies on it: names().constLast() is what its messages
    // show.
    names << QString::fromLatin1(option.name);
    // A toggle is two flags: --name and --no-name.
    if (setting.kind() == Setting::Kind::Toggle)
        return QCommandLineOption(names, QCoreApplication::translate("CliOptions", option.help));
    // Passing a value name is what makes the parser expect a value after the option.
    return QCommandLineOption(names, QCoreApplication::translate("CliOptions", option.help),
                              QString::fromLatin1(option.valueName));
}

// A toggle called x gets --no-x here. There is no short form for switching off.
QCommandLineOption offOptionOf(const Setting &setting)
{
    return QCommandLineOption(QStringLiteral("no-") + QString::fromLatin1(setting.option().name),
                              QCoreApplication::translate("CliOptions", setting.option().offHelp));
}

} // namespace

CliOptions::Parsed CliOptions::parse(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        tr("Shrinks PNG, JPEG and WebP files through the TinyPNG web API.\n"
           "PATHs are image files or folders (walked for images). The API key comes from\n"
           "QUILLBY_API_KEY when set, else from the key saved in quillby.\n"
           "With --watch, PATHs are folders: their pictures are compressed when the run\n"
           "starts and then each new or changed one as it arrives, until the run is stopped\n"
           "(Ctrl-C, SIGTERM). Placement options given win; else a folder saved in quillby's\n"
           "watched folders goes where it is set to, any other where the stored setting says."));
    // The settings' own options, each given wins over the stored setting for this run.
    std::map<const Setting *, QCommandLineOption> settingOptions, offOptions;
    // The options are kept by the setting's address, because the same objects are needed again to
    // read the values. QCommandLineOption has no default constructor, hence emplace() and at()
    // instead of the map's brackets.
    for (const Setting *setting : Setting::all()) {
        if (setting->hasOption())
            settingOptions.emplace(setting, optionOf(*setting));
        if (setting->hasOption() && setting->kind() == Setting::Kind::Toggle)
            offOptions.emplace(setting, offOptionOf(*setting));
    }
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     tr("Replace the originals; they go to the Trash."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   tr("Compress every file, even one compressed before."));
    // The limit is held in pixels and shown in megapixels, hence the division.
    const QCommandLineOption pixelLimit(
        QStringLiteral("pixel-limit"),
        tr("On this computer, refuse pictures of more than N megapixels (default %1).")
            .arg(LocalEngine::DefaultPixelLimit / 1'000'000),
        QStringLiteral("N"));
    const QCommandLineOption watch(QStringLiteral("watch"),
                                   tr("Keep running and compress each picture that arrives in the "
                                      "folders, once it is whole."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  tr("One JSON object per file on stdout, nothing else there."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   tr("No progress, only errors."));
    const QCommandLineOption verbose({QStringLiteral("v"), QStringLiteral("verbose")},
                                     tr("Also the developer console lines, on stderr."));
    const QCommandLineOption help(QStringLiteral("help"), tr("Show this help."));
    const QCommandLineOption version(QStringLiteral("version"), tr("Show the version."));
    // A second walk over the declarations, not over the maps: those are sorted by address, which
    // would put the help in an arbitrary order.
    for (const Setting *setting : Setting::all()) {
        if (setting->hasOption())
            parser.addOption(settingOptions.at(setting));
        if (offOptions.count(setting))
            parser.addOption(offOptions.at(setting));
    }
    for (const QCommandLineOption &option : {replace, force, watch, pixelLimit, json, quiet, verbose, help, version})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("PATH"), tr("Image files or folders."),
                                 QStringLiteral("PATH..."));

    Parsed parsed;
    // The program by its name, not by the path it was started from.
    parsed.helpText = parser.helpText();
    // Only the first line, up to its line break, is replaced. This happens before the arguments
    // are parsed, so the help text is there whatever the result is.
    parsed.helpText.replace(0, parsed.helpText.indexOf(QLatin1Char('\n')),
                            tr("Usage: quillby-cli [options] PATH...\n"
                               "       quillby-cli --watch [options] FOLDER..."));
    // Returns a copy of parsed. Options read before the error may already be in it, so they mean
    // nothing unless the action is Run.
    auto usageError = [&parsed](const QString &error) {
        parsed.action = Action::UsageError;
        parsed.error = error;
        return parsed;
    };
    // parse() reports an error back, where process() would print it and exit the program by
    // itself.
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    // Help and version come before the checks below, so --help works without a PATH. With both
    // given, help wins.
    if (parser.isSet(help)) {
        parsed.action = Action::Help;
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.action = Action::Version;
        return parsed;
    }

    CliOptions &options = parsed.options;
    for (const Setting *setting : Setting::all()) {
        if (!setting->hasOption())
            continue;
        const QCommandLineOption &option = settingOptions.at(setting);
        const QString name = QStringLiteral("--") + option.names().constLast();
        if (setting->kind() == Setting::Kind::Toggle) {
            const QCommandLineOption &off = offOptions.at(setting);
            // Both flags together are refused rather than letting the later one win. With neither,
            // nothing is added and the stored setting applies.
            if (parser.isSet(option) && parser.isSet(off))
                return usageError(tr("%1 and %2 cannot be used together").arg(name, QStringLiteral("--") + off.names().constLast()));
            // --x stores the text for true and --no-x the text for false. The result is used
            // unchecked, so a toggle has to accept a bool.
            if (parser.isSet(option) || parser.isSet(off))
                options.given.append({setting, *setting->fromVariant(parser.isSet(option))});
            continue;
        }
        const QStringList values = parser.values(option);
        // A repeated option would silently drop all but one value.
        if (values.size() > 1)
            return usageError(tr("--%1 given more than once").arg(option.names().constLast()));
        // An option that is absent leaves no entry, which is how CliBatch knows to keep the stored
        // value.
        if (values.isEmpty())
            continue;
        // An empty folder is a stored value, not one to give.
        if (setting == &Settings::savePath && values.first().isEmpty())
            return usageError(tr("--output wants a folder"));
        QString why;
        // The setting checks its own value and explains a refusal in why, so the message reads as
        // the option's name followed by the reason.
        const std::optional<QString> text = setting->canonical(values.first(), &why);
        if (!text)
            return usageError(name + QLatin1Char(' ') + why);
        options.given.append({setting, *text});
    }
    // value() below would quietly take the last of several.
    if (parser.values(pixelLimit).size() > 1)
        return usageError(tr("--%1 given more than once").arg(QStringLiteral("pixel-limit")));
    options.replace = parser.isSet(replace);
    options.force = parser.isSet(force);
    options.watch = parser.isSet(watch);
    // What counts is that the option was given, not what its text is.
    const bool outputGiven = options.givenText(Settings::savePath).has_value();
    const bool suffixGiven = options.givenText(Settings::outputSuffix).has_value();
    // Every output would be a new picture in a watched folder, compressed again and again.
    if (options.watch && options.force)
        return usageError(tr("--force cannot be used with --watch"));
    // With the next check this leaves one placement option at most, which CliBatch::begin() counts
    // on when it picks a placement.
    if (outputGiven && suffixGiven)
        return usageError(tr("--output and --suffix cannot be used together"));
    if (options.replace && (outputGiven || suffixGiven))
        return usageError(tr("--replace cannot be used with --%1").arg(outputGiven ? "output" : "suffix"));
    if (parser.isSet(pixelLimit)) {
        bool ok = false;
        // ok turns false for text that is not a whole number, such as 2.5 or 10M.
        const qint64 megapixels = parser.value(pixelLimit).toLongLong(&ok);
        // Past 10 000 megapixels the pixels alone would not fit in any machine's memory.
        if (!ok || megapixels < 1 || megapixels > 10'000)
            return usageError(tr("--pixel-limit wants a whole number of megapixels from 1 to 10000"));
        // 50 becomes 50,000,000 pixels. The largest value allowed gives 10,000,000,000, too much
        // for 32 bits but well within qint64.
        options.pixelLimit = megapixels * 1'000'000;
    }
    options.json = parser.isSet(json);
    options.quiet = parser.isSet(quiet);
    options.verbose = parser.isSet(verbose);
    if (options.quiet && options.verbose)
        return usageError(tr("--quiet and --verbose cannot be used together"));
    options.paths = parser.positionalArguments();
    // CliBatch needs at least one path: without any, watchedPlacement() would return nothing and
    // the run would end with no message.
    if (options.paths.isEmpty())
        return usageError(tr("no PATH given"));
    // Parsed starts out as a usage error, so a run is possible only when every check above has
    // been passed.
    parsed.action = Action::Run;
    return parsed;
}
