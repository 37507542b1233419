// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingChoices.h"

#include "Settings.h"

#include <QStringList>

// Answers questions about settings by looking up their declarations by name, and takes apart or
// puts together the texts that hold several fields. It keeps no state of its own and stores
// nothing: each answer comes from Setting, Settings or OutputOptions. An unknown name is not an
// error but gives a neutral answer, such as an empty text, an empty list or 0.
SettingChoices::SettingChoices(QObject *parent)
    : QObject(parent)
{
}

QString SettingChoices::label(const QString &name) const
{
    const Setting *setting = Setting::find(name);
    return setting ? setting->label() : QString();
}

QVariantList SettingChoices::of(const QString &name) const
{
    QVariantList list;
    if (const Setting *setting = Setting::find(name)) {
        for (const Setting::Choice &choice : setting->choices())
            list << QVariantMap{{QStringLiteral("value"), choice.value},
                                {QStringLiteral("text"), setting->choiceWords(choice.value)}};
    }
    return list;
}

// An unknown name gives the value back unchanged, so there is still something to show.
QString SettingChoices::words(const QString &name, const QString &value) const
{
    const Setting *setting = Setting::find(name);
    return setting ? setting->choiceWords(value) : value;
}

int SettingChoices::minimum(const QString &name) const
{
    const Setting *setting = Setting::find(name);
    return setting ? setting->minimum() : 0;
}

int SettingChoices::maximum(const QString &name) const
{
    const Setting *setting = Setting::find(name);
    return setting ? setting->maximum() : 0;
}

QVariant SettingChoices::defaultValue(const QString &name) const
{
    // A setting without a default goes through toVariant() as empty text, so it still gets that
    // setting's kind of value; only an unknown name gives an invalid QVariant.
    const Setting *setting = Setting::find(name);
    return setting ? setting->toVariant(setting->defaultText().value_or(QString())) : QVariant();
}

bool SettingChoices::accepts(const QString &name, const QVariant &value) const
{
    const Setting *setting = Setting::find(name);
    // The same conversion decides in SettingsBridge::set(), so a value refused here is refused
    // there too.
    return setting && setting->fromVariant(value).has_value();
}

int SettingChoices::qualityLevel(const QString &text) const
{
    // Text that does not parse gives the level of a default-made Quality.
    return Settings::quality.parse(text).value_or(Quality()).level();
}

QVariantMap SettingChoices::resizeParts(const QString &text) const
{
    OutputOptions parsed;
    QString ignored;
    // Starts again from fresh options, so nothing a failed parse may have filled in reaches the
    // fields.
    if (!parsed.parseResize(text, &ignored))
        parsed = OutputOptions();
    return {{QStringLiteral("method"), OutputOptions::resizeName(parsed.resize)},
            {QStringLiteral("width"), parsed.width},
            {QStringLiteral("height"), parsed.height}};
}

QString SettingChoices::resizeText(const QString &method, int width, int height) const
{
    QString text = method;
    if (method == QLatin1String("scale")) {
        // Exactly one side: the service keeps the proportions.
        if ((width > 0) == (height > 0))
            return QString();
        // A width of 800 gives "scale:800", a height of 600 gives "scale:x600".
        text += width > 0 ? QStringLiteral(":%1").arg(width) : QStringLiteral(":x%1").arg(height);
    } else if (method != QLatin1String("off")) {
        text += QStringLiteral(":%1x%2").arg(width).arg(height);
    }
    // The setting itself has the last word: sides or methods it does not take end as empty text.
    return Settings::resize.canonical(text, nullptr).value_or(QString());
}

QString SettingChoices::withFlag(const QString &name, const QString &text, const QString &flag, bool on) const
{
    const Setting *setting = Setting::find(name);
    if (!setting)
        return text;
    const QStringList current = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    QStringList kept;
    for (const Setting::Choice &choice : setting->choices()) {
        // The named flag follows `on`, the others keep their state. With choices a, b, c, the text
        // "c,a" and b switched on give "a,b,c". Going through the declared choices also drops
        // repeated and undeclared entries, and a flag that is not declared adds nothing.
        if (choice.value == flag ? on : current.contains(choice.value))
            kept << choice.value;
    }
    return kept.join(QLatin1Char(','));
}

QRegularExpression SettingChoices::background()
{
    return OutputOptions::backgroundPattern();
}
