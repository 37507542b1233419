// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"

#include "ByteSize.h"
#include "ParallelTransfers.h"

#include <QStringList>

#include <algorithm>

namespace {

using Kind = Setting::Kind;

// Words the refusal for a text that is not among the choices, listing their stored values rather
// than the translated words. Both texts go into one arg() call, so a "%1" inside the refused text
// is shown as it is and not filled in by a second pass.
QString wantsOneOf(const QList<Setting::Choice> &choices, const QString &text)
{
    QStringList values;
    for (const Setting::Choice &choice : choices)
        values << choice.value;
    return QCoreApplication::translate("Setting", "wants one of %1, not \"%2\"").arg(values.join(QStringLiteral(", ")), text);
}

// A choice that is its own text.
std::optional<QString> oneOf(const QList<Setting::Choice> &choices, const QString &text, QString *why)
{
    // The comparison is exact and case-sensitive: with the appearance choices "dark" is taken and
    // "Dark" is refused. The reason is written only on a refusal, and without a null check, so the
    // caller must pass a real string.
    for (const Setting::Choice &choice : choices) {
        if (choice.value == text)
            return text;
    }
    *why = wantsOneOf(choices, text);
    return std::nullopt;
}

// The text form for settings whose value already is text: what the parser gave is what gets
// written, unchanged.
QString same(const QString &text)
{
    return text;
}

// Four whole numbers in plain decimal ("-" allowed: screens left of the first), a positive
// width and height.
std::optional<QRect> parseGeometry(const QString &text, QString *why)
{
    // Empty parts are kept by split, so "1,,800,600" still counts as four parts and is refused by
    // the digit check below, while "0,800,600" already fails on the count.
    const QStringList parts = text.split(QLatin1Char(','));
    int numbers[4];
    bool ok = parts.size() == 4;
    // The loop stops at the first bad part, which can leave later numbers unset. They may be read
    // only after ok has been tested.
    for (int i = 0; ok && i < 4; ++i) {
        // At most one leading minus is taken off before the check: "-1920" leaves "1920", "-"
        // leaves nothing and "--5" leaves "-5", so the last two are refused. The check is needed
        // because toInt alone would also take forms such as "+5" or surrounding spaces.
        const QStringView digits = QStringView(parts[i]).mid(parts[i].startsWith(QLatin1Char('-')) ? 1 : 0);
        ok = !digits.isEmpty() && std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        // Digits alone do not make it an int: "3000000000" passes the check above but overflows,
        // and toInt then sets ok to false.
        if (ok)
            numbers[i] = parts[i].toInt(&ok);
    }
    // ok must come first, since the short circuit is what keeps unset numbers from being read.
    // Only the size must be positive; x and y may be zero or negative.
    if (!ok || numbers[2] <= 0 || numbers[3] <= 0) {
        *why = QStringLiteral("wants x,y,width,height");
        return std::nullopt;
    }
    // Built from position and size, not from two corners, matching the order windowGeometry
    // writes: "-1920,0,800,600" comes back as the same text.
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

// Exact, and as short as a person would write it: 512000 is "500 KB", 1572864 "1536 KB".
QString sizeText(qint64 bytes)
{
    // No limit is written as an empty text, which maxSize's parser reads back as 0. Without this
    // return, 0 would divide evenly at every step and come out as "0 TB".
    if (bytes <= 0)
        return QString();
    static const char *const units[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    // Divides only while nothing is lost, so the text always stands for the exact number of bytes:
    // 2097152 becomes 2048, then 2, giving "2 MB", while 1000 stays "1000 B". The bound of 4 keeps
    // the index inside the five units.
    while (unit < 4 && bytes % 1024 == 0) {
        bytes /= 1024;
        ++unit;
    }
    return QStringLiteral("%1 %2").arg(bytes).arg(QLatin1String(units[unit]));
}

// The first text of each entry is the stored value and must not change with the language; the
// second is only marked for translation here. These lists stand above the settings because objects
// in one source file are initialized in the order they are defined, and the settings read them
// while being built. Accepting a mode is up to OutputPlacement::modeFromName, so the two must
// agree.
const QList<Setting::Choice> outputModeChoices{
    {QStringLiteral("outputFolder"), QT_TRANSLATE_NOOP("SettingChoices", "Output folder")},
    {QStringLiteral("keepSubfolders"), QT_TRANSLATE_NOOP("SettingChoices", "Output folder, keep sub-folders")},
    {QStringLiteral("nextToOriginal"), QT_TRANSLATE_NOOP("SettingChoices", "Next to the originals")},
    {QStringLiteral("replaceOriginals"), QT_TRANSLATE_NOOP("SettingChoices", "Replace originals (originals go to the Trash)")},
};

// A format's choice is its own name, the same in every language.
const QList<Setting::Choice> convertChoices = [] {
    QList<Setting::Choice> choices;
    // Walks the converts OutputOptions declares, so a new image format shows up here by itself. A
    // new value without a format would need its own words below, as everything but Keep falls to
    // the last text.
    for (const OutputOptions::Convert value : OutputOptions::Converts) {
        const ImageFormat *format = OutputOptions::convertFormat(value);
        const char *words = format ? format->name
            : value == OutputOptions::Convert::Keep ? QT_TRANSLATE_NOOP("SettingChoices", "Keep the format")
                                                    : QT_TRANSLATE_NOOP("SettingChoices", "Smallest of WebP and AVIF");
        // The value comes from the same convertName that the convert setting writes with, so a
        // choice and the stored text cannot drift apart.
        choices.append({OutputOptions::convertName(value), words});
    }
    return choices;
}();

// Only the names of the ways to resize. Most take a size after a colon, as in "fit:WxH", so the
// resize setting parses the whole text with OutputOptions and never compares it with this list.
const QList<Setting::Choice> resizeChoices{
    {QStringLiteral("off"), QT_TRANSLATE_NOOP("SettingChoices", "Off")},
    {QStringLiteral("scale"), QT_TRANSLATE_NOOP("SettingChoices", "Scale")},
    {QStringLiteral("fit"), QT_TRANSLATE_NOOP("SettingChoices", "Fit within")},
    {QStringLiteral("cover"), QT_TRANSLATE_NOOP("SettingChoices", "Cover")},
    {QStringLiteral("thumb"), QT_TRANSLATE_NOOP("SettingChoices", "Thumbnail")},
};

// Several of these can hold at once, joined by commas in one text, so the preserve setting checks
// them with OutputOptions::parsePreserve and not as a single choice.
const QList<Setting::Choice> preserveChoices{
    {QStringLiteral("copyright"), QT_TRANSLATE_NOOP("SettingChoices", "Copyright")},
    {QStringLiteral("creation"), QT_TRANSLATE_NOOP("SettingChoices", "Creation date")},
    {QStringLiteral("location"), QT_TRANSLATE_NOOP("SettingChoices", "Location (JPEG)")},
};

const QList<Setting::Choice> engineChoices{
    {QStringLiteral("auto"), QT_TRANSLATE_NOOP("SettingChoices", "Automatic")},
    {QStringLiteral("tinypng"), QT_TRANSLATE_NOOP("SettingChoices", "TinyPNG")},
    {QStringLiteral("local"), QT_TRANSLATE_NOOP("SettingChoices", "This computer")},
};

// The presets are only some of the accepted values: the quality setting also takes a level, whose
// bounds it gives beside this list.
const QList<Setting::Choice> qualityChoices{
    {QStringLiteral("smallest"), QT_TRANSLATE_NOOP("SettingChoices", "Smallest")},
    {QStringLiteral("balanced"), QT_TRANSLATE_NOOP("SettingChoices", "Balanced")},
    {QStringLiteral("high"), QT_TRANSLATE_NOOP("SettingChoices", "High")},
    {QStringLiteral("lossless"), QT_TRANSLATE_NOOP("SettingChoices", "Lossless")},
};

// Unlike the other lists, this one is itself the check: the appearance setting passes it to oneOf,
// so an entry added here is accepted at once.
const QList<Setting::Choice> appearanceChoices{
    {QStringLiteral("system"), QT_TRANSLATE_NOOP("SettingChoices", "System")},
    {QStringLiteral("light"), QT_TRANSLATE_NOOP("SettingChoices", "Light")},
    {QStringLiteral("dark"), QT_TRANSLATE_NOOP("SettingChoices", "Dark")},
};

} // namespace

namespace Settings {

// Like the settings below, this holds a description, a default, a parser from text to value and a
// writer back to text. With no default, SettingStore::value() answers an empty string when no key
// is kept; stored() tells the two apart. The parser refuses nothing, so an empty key passes too.
const SettingOf<QString> apiKey{
    {"apiKey", "KApiKey", Kind::Secret, QT_TRANSLATE_NOOP("Setting", "API Key:"),
     "Your TinyPNG API key, in the system's credential store (service `quillby`), never in the "
     "preference file; `QUILLBY_API_KEY` gives quillby-cli one for a run."},
    std::nullopt,
    [](const QString &text, QString *) { return std::optional<QString>(text); },
    same};

// There is no fixed default because the folder depends on this machine's Downloads lookup;
// SettingStore::initDefaultSavePath stores one at run time. An empty text passes the parser, and
// that method treats it like a missing one.
const SettingOf<QString> savePath{
    {"savePath", "KSavePathKey", Kind::Folder, QT_TRANSLATE_NOOP("Setting", "Output Path:"),
     "The output folder; at each start, when none is stored, `quillbyOutput` in the Downloads folder.",
     {}, 0, 0,
     {"output", "o", "DIR", QT_TRANSLATE_NOOP("CliOptions", "Where outputs go (default: the stored output folder).")}},
    std::nullopt,
    [](const QString &text, QString *) { return std::optional<QString>(text); },
    same};

const SettingOf<OutputPlacement::Mode> outputMode{
    {"outputMode", "KOutputModeKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Save outputs:"),
     "Where outputs go (`--suffix` and `--replace` choose for one run).", outputModeChoices},
    OutputPlacement::Mode::OutputFolder,
    [](const QString &text, QString *why) {
        // modeFromName gives no reason of its own, so the refusal is worded here from the choices.
        const auto mode = OutputPlacement::modeFromName(text);
        if (!mode)
            *why = wantsOneOf(outputModeChoices, text);
        return mode;
    },
    OutputPlacement::modeName};

const SettingOf<QString> outputSuffix{
    {"outputSuffix", "KOutputSuffixKey", Kind::Text, QT_TRANSLATE_NOOP("Setting", "Suffix:"),
     "Added to an output's name next to its original (`photo.png` gives `photo.min.png`); no `/`.",
     {}, 0, 0,
     {"suffix", nullptr, "SUFFIX", QT_TRANSLATE_NOOP("CliOptions", "Write next to each original with this suffix instead.")}},
    QString::fromLatin1(OutputPlacement::DefaultSuffix),
    [](const QString &text, QString *why) -> std::optional<QString> {
        // An empty suffix would leave an output beside its original with nothing to tell their
        // names apart.
        if (text.isEmpty()) {
            *why = QCoreApplication::translate("Setting", "wants a text to add to each name");
            return std::nullopt;
        }
        // A separator would turn the suffix into part of a path and lead the output out of its
        // original's folder. Both kinds are refused on every platform.
        if (text.contains(QLatin1Char('/')) || text.contains(QLatin1Char('\\'))) {
            *why = QCoreApplication::translate("Setting", "cannot contain \"/\"");
            return std::nullopt;
        }
        return text;
    },
    same};

// The one setting with a second help text for its option, which describes the off state.
const SettingOf<bool> keepDates{
    {"keepDates", "KKeepDatesKey", Kind::Toggle, QT_TRANSLATE_NOOP("Setting", "Keep file dates"),
     "Each output takes its original's modified time, in every output mode; off, it is dated when it is made.",
     {}, 0, 0,
     {"keep-dates", nullptr, nullptr,
      QT_TRANSLATE_NOOP("CliOptions", "Give each output its original's modified time (default: the stored "
                                      "setting, else on)."),
      QT_TRANSLATE_NOOP("CliOptions", "Date each output when it is made.")}},
    KeepDates::Default,
    [](const QString &text, QString *why) {
        // The optional tells whether the text was understood, not whether dates are kept: "false"
        // gives an optional holding false, which passes the test below and is returned as a value.
        const std::optional<bool> keep = KeepDates::parse(text);
        if (!keep)
            *why = QStringLiteral("wants true or false");
        return keep;
    },
    KeepDates::name};

const SettingOf<OutputOptions::Convert> convert{
    {"convert", "KConvertKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Convert to:"),
     "The type outputs are converted to; each convert costs one more compression.", convertChoices, 0, 0,
     {"convert", nullptr, "TYPE",
      QT_TRANSLATE_NOOP("CliOptions", "Convert to webp, avif, png, jpeg, or the smallest of WebP and AVIF "
                                      "(each costs one more compression).")}},
    OutputOptions::Convert::Keep,
    [](const QString &text, QString *why) {
        // Any reason parseConvert writes is replaced on failure by the list of choices, so this
        // refusal reads like the one for outputMode.
        const auto value = OutputOptions::parseConvert(text, why);
        if (!value)
            *why = wantsOneOf(convertChoices, text);
        return value;
    },
    OutputOptions::convertName};

const SettingOf<QString> background{
    {"background", "KBackgroundKey", Kind::Text, QT_TRANSLATE_NOOP("Setting", "Background:"),
     "Behind transparent pixels when converting to JPEG: `#rgb`, `#rrggbb`, `white` or `black`.", {}, 0, 0,
     {"background", nullptr, "COLOR",
      QT_TRANSLATE_NOOP("CliOptions", "Behind transparent pixels when converting to JPEG: #rrggbb, "
                                      "white or black (default #ffffff).")}},
    QString::fromLatin1(OutputOptions::DefaultBackground),
    [](const QString &text, QString *why) -> std::optional<QString> {
        // The text is kept as typed: "white" stays a word and is not turned into its hex form, so
        // code that needs a color has to handle both.
        if (OutputOptions::isBackground(text))
            return text;
        *why = QCoreApplication::translate("Setting", "wants #rgb, #rrggbb, white or black");
        return std::nullopt;
    },
    same};

const SettingOf<QString> resize{
    {"resize", "KResizeKey", Kind::Text, QT_TRANSLATE_NOOP("Setting", "Resize:"),
     "`off`, `scale:W`, `scale:xH`, `fit:WxH`, `cover:WxH` or `thumb:WxH`; never larger than the "
     "original; one more compression.",
     resizeChoices, 0, 0,
     {"resize", nullptr, "SIZE",
      QT_TRANSLATE_NOOP("CliOptions", "scale:W, scale:xH, fit:WxH, cover:WxH or thumb:WxH (each costs one "
                                      "more compression; never scales up).")}},
    QStringLiteral("off"),
    [](const QString &text, QString *why) -> std::optional<QString> {
        // A scratch OutputOptions does the parsing, and the value returned is its own rewriting of
        // what it understood, not the typed text. On failure the reason is the one parseResize
        // wrote.
        OutputOptions parsed;
        if (!parsed.parseResize(text, why))
            return std::nullopt;
        return parsed.resizeText();
    },
    same};

const SettingOf<QString> preserve{
    {"preserve", "KPreserveKey", Kind::Flags, QT_TRANSLATE_NOOP("Setting", "Keep metadata:"),
     "The metadata the service keeps (free of charge).", preserveChoices, 0, 0,
     {"preserve", nullptr, "LIST", QT_TRANSLATE_NOOP("CliOptions", "Keep metadata: any of copyright,creation,location.")}},
    QString(),
    [](const QString &text, QString *why) -> std::optional<QString> {
        // Works as for resize: the flags are parsed into a scratch object and written out again by
        // preserveText. The default is an empty text, meaning no metadata is asked for.
        OutputOptions parsed;
        if (!parsed.parsePreserve(text, why))
            return std::nullopt;
        return parsed.preserveText();
    },
    same};

const SettingOf<EngineChoice::Choice> engine{
    {"engine", "KEngineKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Compress with:"),
     "Automatic uses TinyPNG when a key is stored, and this computer when none is, when the month "
     "is used up or when the service cannot be reached.",
     engineChoices, 0, 0,
     {"engine", nullptr, "ENGINE",
      QT_TRANSLATE_NOOP("CliOptions", "Compress with: auto (TinyPNG when a key is stored, else this computer; this "
                                      "computer when the month is used up or the service is out of reach), tinypng "
                                      "or local (default: the stored setting, else auto).")}},
    EngineChoice::Default,
    [](const QString &text, QString *why) { return EngineChoice::parse(text, why); },
    EngineChoice::name};

// Carries both a list of presets and a range, since either a preset's name or a level is a valid
// text. Quality::parse handles both and words its own refusal.
const SettingOf<Quality> quality{
    {"quality", "KQualityKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Quality:"),
     "How close to its original a picture made on this computer looks: a preset, or a level from "
     "1 (smallest) to 100 (lossless). TinyPNG has one quality of its own; under Automatic, High and "
     "above are made on this computer.",
     qualityChoices, Quality::Lowest, Quality::Highest,
     {"quality", nullptr, "QUALITY",
      QT_TRANSLATE_NOOP("CliOptions", "On this computer: smallest, balanced, high, lossless or a level from 1 "
                                      "to 100 (default: the stored setting, else balanced). Under auto, high "
                                      "and above are made on this computer.")}},
    Quality(),
    [](const QString &text, QString *why) { return Quality::parse(text, why); },
    [](const Quality &value) { return value.name(); }};

const SettingOf<qint64> maxSize{
    {"maxSize", "KMaxSizeKey", Kind::Text, QT_TRANSLATE_NOOP("Setting", "Size limit:"),
     "On this computer, the highest quality whose output fits (`500 KB`, `2 MB`); empty for no "
     "limit. A picture that cannot fit even at Smallest fails.",
     {}, 0, 0,
     {"max-size", nullptr, "SIZE",
      QT_TRANSLATE_NOOP("CliOptions", "On this computer, the highest quality whose output fits in SIZE "
                                      "(500KB, 2MB); a picture that cannot fit even at smallest fails "
                                      "(default: the stored setting, else no limit).")}},
    qint64(0),
    [](const QString &text, QString *why) -> std::optional<qint64> {
        // Blank text means no limit and is not an error, so it is caught before ByteSize::parse
        // sees it; 0 is the value that stands for it.
        if (text.trimmed().isEmpty())
            return qint64(0);
        // sizeText writes in steps of 1024, and its texts, such as "1536 KB", come back through
        // this parser. Both must agree on the units, or a limit would change each time it is
        // stored and read.
        const std::optional<qint64> bytes = ByteSize::parse(text);
        if (!bytes)
            *why = QCoreApplication::translate("Setting", "wants a size such as 500KB or 2MB, not \"%1\"").arg(text);
        return bytes;
    },
    sizeText};

// Only the automatic choice is listed; the numbers are described by Min and Max, so the range can
// change without touching the list or the refusal text.
const SettingOf<int> parallelTransfers{
    {"parallelTransfers", "KParallelTransfersKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Parallel transfers:"),
     "How many images are in their upload or download at once; work on this computer does not wait "
     "for it and uses every core.",
     {{ParallelTransfers::automaticText(), QT_TRANSLATE_NOOP("SettingChoices", "Automatic")}},
     ParallelTransfers::Min, ParallelTransfers::Max,
     {"jobs", "j", "N",
      QT_TRANSLATE_NOOP("CliOptions", "Parallel transfers: auto (follows how the service copes) or 1 to 32 "
                                      "(default: the stored setting, else auto).")}},
    ParallelTransfers::Default,
    [](const QString &text, QString *why) {
        // The test below asks whether there is a count, not whether it is nonzero, so the parser
        // alone decides which numbers are in range.
        const std::optional<int> count = ParallelTransfers::parse(text);
        if (!count)
            *why = QCoreApplication::translate("Setting", "wants %1 or a whole number from %2 to %3")
                       .arg(ParallelTransfers::automaticText())
                       .arg(ParallelTransfers::Min)
                       .arg(ParallelTransfers::Max);
        return count;
    },
    ParallelTransfers::text};

const SettingOf<QString> appearance{
    {"appearance", "KAppearanceKey", Kind::Choice, QT_TRANSLATE_NOOP("Setting", "Appearance:"),
     "Light, dark, or as the desktop says (the XDG desktop portal's `color-scheme`).", appearanceChoices},
    QStringLiteral("system"),
    [](const QString &text, QString *why) { return oneOf(appearanceChoices, text, why); },
    same};

// Never refuses a text: whatever list listFromText makes of it is wrapped as a value.
// SettingStore::stored() is therefore empty only when nothing is kept.
const SettingOf<QList<WatchedFolder>> watchedFolders{
    {"watchedFolders", "KWatchedFoldersKey", Kind::State, QT_TRANSLATE_NOOP("Setting", "Watched folders:"),
     "A JSON array kept as text, each entry `{\"folder\", \"mode\", \"suffix\", \"output\"}` (an "
     "empty text: the stored setting of that name); added with \"Watch a folder…\"."},
    QList<WatchedFolder>(),
    [](const QString &text, QString *) { return std::optional<QList<WatchedFolder>>(WatchedFolder::listFromText(text)); },
    WatchedFolder::listToText};

// No label is given, as for the two settings after it.
const SettingOf<QString> lastFolder{
    {"lastFolder", "KLastFolderKey", Kind::State, nullptr,
     "The folder a chooser was last accepted in: the next one starts there (else in Pictures)."},
    std::nullopt,
    [](const QString &text, QString *) { return std::optional<QString>(text); },
    same};

// With no default, SettingStore::value() gives a null QRect when nothing is kept. That one would
// be written as "0,0,0,0", which parseGeometry refuses for its zero width, so stored() is the way
// to ask whether there is a geometry.
const SettingOf<QRect> windowGeometry{
    {"windowGeometry", "KWindowGeometryKey", Kind::State, nullptr, "The window's last place and size, `x,y,w,h`."},
    std::nullopt,
    parseGeometry,
    [](const QRect &r) { return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); }};

// The missing default keeps "never reported" apart from a reported 0, but only through
// SettingStore::stored(); value() answers 0 for both.
const SettingOf<qint64> compressionCount{
    {"compressionCount", "KCompressionCountKey", Kind::State, nullptr,
     "The month's compression count the service last reported."},
    std::nullopt,
    [](const QString &text, QString *why) -> std::optional<qint64> {
        bool ok = false;
        // toLongLong returns 0 both for "0" and for text that is no number or overflows, so ok has
        // to be checked along with the sign.
        const qint64 count = text.toLongLong(&ok);
        if (ok && count >= 0)
            return count;
        *why = QStringLiteral("wants a count");
        return std::nullopt;
    },
    [](const qint64 &count) { return QString::number(count); }};

// Empty on purpose of its effect at link time: a call refers to this source file, so a linker
// taking it from a static library brings it in, along with the initializers of the settings above.
void ensureDeclared() {}

} // namespace Settings
