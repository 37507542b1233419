// SPDX-License-Identifier: GPL-3.0-or-later
#include "CliOptions.h"

#include "LocalEngine.h"
#include "ParallelTransfers.h"
#include "SettingStore.h"

#include <QCommandLineParser>
#include <QCoreApplication>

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
    const QCommandLineOption output({QStringLiteral("o"), QStringLiteral("output")},
                                    tr("Where outputs go (default: the stored output folder)."),
                                    QStringLiteral("DIR"));
    const QCommandLineOption suffix(QStringLiteral("suffix"),
                                    tr("Write next to each original with this suffix instead."),
                                    QStringLiteral("SUFFIX"));
    const QCommandLineOption replace(QStringLiteral("replace"),
                                     tr("Replace the originals; they go to the Trash."));
    const QCommandLineOption force(QStringLiteral("force"),
                                   tr("Compress every file, even one compressed before."));
    const QCommandLineOption keepDates(QStringLiteral("keep-dates"),
                                       tr("Give each output its original's modified time (default: the stored "
                                          "setting, else on)."));
    const QCommandLineOption noKeepDates(QStringLiteral("no-keep-dates"),
                                         tr("Date each output when it is made."));
    const QCommandLineOption jobs({QStringLiteral("j"), QStringLiteral("jobs")},
                                  tr("Parallel transfers: auto (follows how the service copes) or 1 to 32 "
                                     "(default: the stored setting, else auto)."),
                                  QStringLiteral("N"));
    const QCommandLineOption convert(QStringLiteral("convert"),
                                     tr("Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF "
                                        "(each costs one more compression)."),
                                     QStringLiteral("TYPE"));
    const QCommandLineOption background(QStringLiteral("background"),
                                        tr("Behind transparent pixels when converting to JPEG: #rrggbb, "
                                           "white or black (default #ffffff)."),
                                        QStringLiteral("COLOR"));
    const QCommandLineOption resize(QStringLiteral("resize"),
                                    tr("scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one "
                                       "more compression; never scales up)."),
                                    QStringLiteral("SIZE"));
    const QCommandLineOption preserve(QStringLiteral("preserve"),
                                      tr("Keep metadata: any of copyright,creation,location."),
                                      QStringLiteral("LIST"));
    const QCommandLineOption engine(
        QStringLiteral("engine"),
        tr("Compress with: auto (TinyPNG when a key is stored, else this computer; this computer "
           "when the month is used up or the service is out of reach), tinypng or local "
           "(default: the stored setting, else auto)."),
        QStringLiteral("ENGINE"));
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
    for (const QCommandLineOption &option :
         {output, suffix, replace, keepDates, noKeepDates, jobs, force, watch, convert, background, resize, preserve, engine, pixelLimit, json,
          quiet, verbose, help, version})
        parser.addOption(option);
    parser.addPositionalArgument(QStringLiteral("PATH"), tr("Image files or folders."),
                                 QStringLiteral("PATH..."));

    Parsed parsed;
    // The program by its name, not by the path it was started from.
    parsed.helpText = parser.helpText();
    parsed.helpText.replace(0, parsed.helpText.indexOf(QLatin1Char('\n')),
                            tr("Usage: quillby-cli [options] PATH...\n"
                               "       quillby-cli --watch [options] FOLDER..."));
    auto usageError = [&parsed](const QString &error) {
        parsed.action = Action::UsageError;
        parsed.error = error;
        return parsed;
    };
    if (!parser.parse(arguments))
        return usageError(parser.errorText());
    if (parser.isSet(help)) {
        parsed.action = Action::Help;
        return parsed;
    }
    if (parser.isSet(version)) {
        parsed.action = Action::Version;
        return parsed;
    }

    CliOptions &options = parsed.options;
    // A repeated option would silently drop all but one value.
    for (const QCommandLineOption &single :
         {output, suffix, jobs, convert, background, resize, preserve, engine, pixelLimit}) {
        if (parser.values(single).size() > 1)
            return usageError(tr("--%1 given more than once").arg(single.names().constLast()));
    }
    if (parser.isSet(output)) {
        options.outputFolder = parser.value(output);
        if (options.outputFolder->isEmpty())
            return usageError(tr("--output wants a folder"));
    }
    if (parser.isSet(suffix)) {
        options.suffix = parser.value(suffix);
        if (options.suffix->isEmpty())
            return usageError(tr("--suffix wants a text to add to each name"));
        if (options.suffix->contains(QLatin1Char('/')))
            return usageError(tr("--suffix cannot contain \"/\""));
    }
    options.replace = parser.isSet(replace);
    if (parser.isSet(keepDates) && parser.isSet(noKeepDates))
        return usageError(tr("--keep-dates and --no-keep-dates cannot be used together"));
    if (parser.isSet(keepDates) || parser.isSet(noKeepDates))
        options.keepDates = parser.isSet(keepDates);
    options.force = parser.isSet(force);
    options.watch = parser.isSet(watch);
    // Every output would be a new picture in a watched folder, compressed again and again.
    if (options.watch && options.force)
        return usageError(tr("--force cannot be used with --watch"));
    if (options.outputFolder && options.suffix)
        return usageError(tr("--output and --suffix cannot be used together"));
    if (options.replace && (options.outputFolder || options.suffix))
        return usageError(tr("--replace cannot be used with --%1").arg(options.outputFolder ? "output" : "suffix"));
    if (parser.isSet(jobs)) {
        options.jobs = ParallelTransfers::parse(parser.value(jobs));
        if (!options.jobs)
            return usageError(tr("--jobs wants %1 or a whole number from %2 to %3")
                                  .arg(ParallelTransfers::automaticText())
                                  .arg(ParallelTransfers::Min)
                                  .arg(ParallelTransfers::Max));
    }
    QString why;
    if (parser.isSet(convert)) {
        options.convert = OutputOptions::parseConvert(parser.value(convert), &why);
        if (!options.convert)
            return usageError(QStringLiteral("--convert ") + why);
    }
    if (parser.isSet(background)) {
        if (!OutputOptions::isBackground(parser.value(background)))
            return usageError(tr("--background wants #rgb, #rrggbb, white or black"));
        options.background = parser.value(background);
    }
    if (parser.isSet(resize)) {
        OutputOptions parsedResize;
        if (!parsedResize.parseResize(parser.value(resize), &why))
            return usageError(QStringLiteral("--resize ") + why);
        options.resize = parser.value(resize);
    }
    if (parser.isSet(preserve)) {
        OutputOptions parsedPreserve;
        if (!parsedPreserve.parsePreserve(parser.value(preserve), &why))
            return usageError(QStringLiteral("--preserve ") + why);
        options.preserve = parser.value(preserve);
    }
    if (parser.isSet(engine)) {
        options.engine = EngineChoice::parse(parser.value(engine), &why);
        if (!options.engine)
            return usageError(QStringLiteral("--engine ") + why);
    }
    if (parser.isSet(pixelLimit)) {
        bool ok = false;
        const qint64 megapixels = parser.value(pixelLimit).toLongLong(&ok);
        // Past 10 000 megapixels the pixels alone would not fit in any machine's memory.
        if (!ok || megapixels < 1 || megapixels > 10'000)
            return usageError(tr("--pixel-limit wants a whole number of megapixels from 1 to 10000"));
        options.pixelLimit = megapixels * 1'000'000;
    }
    options.json = parser.isSet(json);
    options.quiet = parser.isSet(quiet);
    options.verbose = parser.isSet(verbose);
    if (options.quiet && options.verbose)
        return usageError(tr("--quiet and --verbose cannot be used together"));
    options.paths = parser.positionalArguments();
    if (options.paths.isEmpty())
        return usageError(tr("no PATH given"));
    parsed.action = Action::Run;
    return parsed;
}

OutputOptions CliOptions::applyTo(OutputOptions stored) const
{
    QString ignored; // checked when parsed
    if (convert)
        stored.convert = *convert;
    if (background)
        stored.background = *background;
    if (resize)
        stored.parseResize(*resize, &ignored);
    if (preserve)
        stored.parsePreserve(*preserve, &ignored);
    return stored;
}
