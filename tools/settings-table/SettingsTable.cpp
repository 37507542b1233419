// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsTable.h"

#include "Settings.h"

#include <QStringList>

namespace {

// Builds the settings table as Markdown and splices it into README text. markdown() walks
// Setting::all() and joins one row per setting, while the helpers above it each turn a setting
// into the text of one cell. The two README functions look for the same pair of markers: one
// returns what stands between them, the other puts a fresh table there. Both work on strings alone
// and leave file access to the caller.
QString code(const QString &text)
{
    return QStringLiteral("`%1`").arg(text);
}

QString values(const Setting &setting)
{
    QStringList parts;
    for (const Setting::Choice &choice : setting.choices()) {
        // Words are added only when they say more than the value: value fast with words Quick
        // gives fast (Quick), but null, empty or identical words give just fast.
        const QString words = choice.words ? QString::fromLatin1(choice.words) : QString();
        parts << (words.isEmpty() || words == choice.value ? code(choice.value)
                                                           : QStringLiteral("%1 (%2)").arg(code(choice.value), words));
    }
    QString text;
    switch (setting.kind()) {
    case Setting::Kind::Choice:
        text = parts.join(QStringLiteral(", "));
        if (setting.hasRange())
            text += QStringLiteral(", or a whole number from %1 to %2").arg(setting.minimum()).arg(setting.maximum());
        break;
    case Setting::Kind::Flags:
        text = QStringLiteral("any of ") + parts.join(QStringLiteral(", ")) + QStringLiteral(", separated by commas");
        break;
    case Setting::Kind::Toggle:
        text = QStringLiteral("`true`, `false`");
        break;
    case Setting::Kind::Folder:
        text = QStringLiteral("a folder");
        break;
    case Setting::Kind::Secret:
        text = QStringLiteral("text, in the credential store");
        break;
    case Setting::Kind::Text:
    case Setting::Kind::State:
        text = QStringLiteral("text");
        break;
    }
    return text;
}

QString option(const Setting &setting)
{
    if (!setting.hasOption())
        return QStringLiteral("—");
    const Setting::Option &option = setting.option();
    QString text = QStringLiteral("`--%1 %2`").arg(QLatin1String(option.name), QLatin1String(option.valueName));
    // The short form goes in front, so o, output and file give -o, --output file.
    if (option.shortName)
        text = QStringLiteral("`-%1`, ").arg(QLatin1String(option.shortName)) + text;
    return text;
}

QString label(const Setting &setting)
{
    if (!setting.untranslatedLabel())
        return QStringLiteral("(kept by the app)");
    // Trimming comes first so that a colon followed by spaces is still found at the end; "Folder:
    // " becomes "Folder".
    QString text = QString::fromLatin1(setting.untranslatedLabel()).trimmed();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return QStringLiteral("\"%1\"").arg(text);
}

} // namespace

QString SettingsTable::markdown()
{
    QStringList lines{QStringLiteral("| setting | key | values | default | quillby-cli | what it is |"),
                      QStringLiteral("|---|---|---|---|---|---|")};
    for (const Setting *setting : Setting::all()) {
        // No default shows a dash, while a default that is an empty string shows the word empty.
        const std::optional<QString> fallback = setting->defaultText();
        const QString shownDefault = !fallback ? QStringLiteral("—")
                                   : fallback->isEmpty() ? QStringLiteral("empty") : code(*fallback);
        // One arg() call fills all six places at once, so a %1 inside a label or description stays
        // as it is.
        lines << QStringLiteral("| %1 | `%2` | %3 | %4 | %5 | %6 |")
                     .arg(label(*setting), setting->key(), values(*setting), shownDefault, option(*setting),
                          QString::fromUtf8(setting->about()));
    }
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QString SettingsTable::fromReadme(const QString &readme)
{
    const qsizetype begin = readme.indexOf(QLatin1String(Begin));
    const qsizetype end = readme.indexOf(QLatin1String(End));
    // A missing End gives -1, which is below any found begin, so this also covers that case.
    if (begin < 0 || end < begin)
        return QString();
    const qsizetype start = readme.indexOf(QLatin1Char('\n'), begin) + 1;
    return readme.mid(start, end - start);
}

QString SettingsTable::updatedReadme(const QString &readme)
{
    const qsizetype begin = readme.indexOf(QLatin1String(Begin));
    const qsizetype end = readme.indexOf(QLatin1String(End));
    if (begin < 0 || end < begin)
        return readme;
    const qsizetype start = readme.indexOf(QLatin1Char('\n'), begin) + 1;
    // The Begin line is kept with its newline, and markdown() ends in one, so End stays on its own
    // line and a second run changes nothing.
    return readme.left(start) + markdown() + readme.mid(end);
}
