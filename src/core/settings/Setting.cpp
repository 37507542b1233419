// SPDX-License-Identifier: GPL-3.0-or-later
#include "Setting.h"

#include "Settings.h"

Setting::Setting(Declaration declaration)
    : m_declaration(std::move(declaration))
{
}

QList<const Setting *> &Setting::registry()
{
    // Built on the first call, so a setting constructed during static initialization can already
    // append itself. The list holds plain pointers and does not own the settings.
    static QList<const Setting *> settings;
    return settings;
}

const QList<const Setting *> &Setting::all()
{
    // Settings.cpp defines them all, in order: asking for one makes sure they are made.
    Settings::ensureDeclared();
    return registry();
}

// The match is exact and case-sensitive; null means no setting has that name, so callers must
// check.
const Setting *Setting::find(const QString &name)
{
    for (const Setting *setting : all()) {
        if (setting->name() == name)
            return setting;
    }
    return nullptr;
}

QString Setting::label() const
{
    return m_declaration.label ? QCoreApplication::translate("Setting", m_declaration.label) : QString();
}

QString Setting::choiceWords(const QString &value) const
{
    for (const Choice &choice : m_declaration.choices) {
        if (choice.value == value)
            return choice.words ? QCoreApplication::translate("SettingChoices", choice.words) : choice.value;
    }
    // Not a listed choice, such as a whole number from a range: shown as it is.
    return value;
}
