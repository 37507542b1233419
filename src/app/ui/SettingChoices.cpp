// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingChoices.h"

#include "AppearanceMonitor.h"
#include "EngineChoice.h"
#include "OutputOptions.h"
#include "OutputPlacement.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace {

// The two keys are the names QML finds an entry's parts by, so a ComboBox that names them as its
// valueRole or textRole breaks if one is renamed here.
QVariantMap choice(const QString &value, const QString &text)
{
    return {{QStringLiteral("value"), value}, {QStringLiteral("text"), text}};
}

// A free function has no tr() of its own, so the context is spelled out; it has to stay the
// class's name for these texts to share one translation context with SettingChoices::tr(). The
// switch has no default label, which lets a compiler warn when a mode is added without a text.
QString modeText(OutputPlacement::Mode mode)
{
    switch (mode) {
    case OutputPlacement::Mode::OutputFolder:
        return QCoreApplication::translate("SettingChoices", "Output folder");
    case OutputPlacement::Mode::KeepSubfolders:
        return QCoreApplication::translate("SettingChoices", "Output folder, keep sub-folders");
    case OutputPlacement::Mode::NextToOriginal:
        return QCoreApplication::translate("SettingChoices", "Next to the originals");
    case OutputPlacement::Mode::ReplaceOriginals:
        return QCoreApplication::translate("SettingChoices", "Replace originals (originals go to the Trash)");
    }
    // Reached by a value outside the enumerators above; the entry would then show a blank text.
    return {};
}

QString convertText(OutputOptions::Convert convert)
{
    switch (convert) {
    case OutputOptions::Convert::Keep:
        return QCoreApplication::translate("SettingChoices", "Keep the format");
    case OutputOptions::Convert::WebP:
        // Format names read the same in any language, so they skip translation.
        return QStringLiteral("WebP");
    case OutputOptions::Convert::Avif:
        return QStringLiteral("AVIF");
    case OutputOptions::Convert::Png:
        return QStringLiteral("PNG");
    case OutputOptions::Convert::Jpeg:
        return QStringLiteral("JPEG");
    case OutputOptions::Convert::Smallest:
        return QCoreApplication::translate("SettingChoices", "Smallest of WebP and AVIF");
    }
    return {};
}

// "system" reads "System".
QString appearanceText(const QString &name)
{
    if (name == QLatin1String("system"))
        return QCoreApplication::translate("SettingChoices", "System");
    if (name == QLatin1String("light"))
        return QCoreApplication::translate("SettingChoices", "Light");
    if (name == QLatin1String("dark"))
        return QCoreApplication::translate("SettingChoices", "Dark");
    // A name without a translated text still gets a readable entry: "sepia" would show as "Sepia".
    // Indexing the first letter needs a name that is not empty.
    QString text = name;
    text[0] = text[0].toUpper();
    return text;
}

QString resizeText(OutputOptions::Resize resize)
{
    switch (resize) {
    case OutputOptions::Resize::Off:
        return QCoreApplication::translate("SettingChoices", "Off");
    case OutputOptions::Resize::Scale:
        return QCoreApplication::translate("SettingChoices", "Scale");
    case OutputOptions::Resize::Fit:
        return QCoreApplication::translate("SettingChoices", "Fit within");
    case OutputOptions::Resize::Cover:
        return QCoreApplication::translate("SettingChoices", "Cover");
    case OutputOptions::Resize::Thumb:
        return QCoreApplication::translate("SettingChoices", "Thumbnail");
    }
    return {};
}

// tr() is a static member of the class, so it can be called from here and gives the same context
// as the spelled-out calls above.
QString engineText(EngineChoice::Choice choice)
{
    switch (choice) {
    case EngineChoice::Choice::Automatic:
        return SettingChoices::tr("Automatic");
    case EngineChoice::Choice::Service:
        return SettingChoices::tr("TinyPNG");
    case EngineChoice::Choice::Local:
        return SettingChoices::tr("This computer");
    }
    return {};
}

} // namespace

SettingChoices::SettingChoices(QObject *parent)
    : QObject(parent)
{
}

// The entries follow the order of OutputPlacement::Modes. The texts are translated when the list
// is built, and the property is CONSTANT, so a binding is not told to read them again if the
// language changes later.
QVariantList SettingChoices::outputModes()
{
    QVariantList list;
    for (const OutputPlacement::Mode mode : OutputPlacement::Modes)
        list << choice(OutputPlacement::modeName(mode), modeText(mode));
    return list;
}

QVariantList SettingChoices::converts()
{
    QVariantList list;
    for (const OutputOptions::Convert convert : OutputOptions::Converts)
        list << choice(OutputOptions::convertName(convert), convertText(convert));
    return list;
}

QVariantList SettingChoices::resizes()
{
    QVariantList list;
    for (const OutputOptions::Resize resize : OutputOptions::Resizes)
        list << choice(OutputOptions::resizeName(resize), resizeText(resize));
    return list;
}

// The values come from the same names() that SettingsBridge::setAppearance checks against, so an
// entry picked from this list is accepted there.
QVariantList SettingChoices::appearances()
{
    QVariantList list;
    for (const QString &name : AppearanceMonitor::names()) {
        list << choice(name, appearanceText(name));
    }
    return list;
}

// The value is EngineChoice's name for the engine, the form SettingsBridge::setEngine parses,
// while the translated text is for display and is not stored.
QVariantList SettingChoices::engines()
{
    QVariantList list;
    for (const EngineChoice::Choice engine : EngineChoice::Choices)
        list << choice(EngineChoice::name(engine), engineText(engine));
    return list;
}

// This filters the typing; SettingsBridge::setBackground checks the text again with
// OutputOptions::isBackground before it stores it.
QRegularExpression SettingChoices::background()
{
    return OutputOptions::backgroundPattern();
}
