// SPDX-License-Identifier: GPL-3.0-or-later
#include "EngineChoice.h"

#include <QCoreApplication>
#include <QStringList>

// Maps each choice to one fixed word and back. parse() compares with what name() returns, so the
// two directions cannot disagree.
QString EngineChoice::name(Choice choice)
{
    switch (choice) {
    case Choice::Automatic:
        return QStringLiteral("auto");
    case Choice::Service:
        return QStringLiteral("tinypng");
    case Choice::Local:
        return QStringLiteral("local");
    }
    return {};
}

std::optional<EngineChoice::Choice> EngineChoice::parse(const QString &text, QString *error)
{
    QStringList names;
    for (const Choice choice : Choices) {
        // The match is exact, so "Auto" is refused; by then names holds every word for the
        // message.
        if (text == name(choice))
            return choice;
        names << name(choice);
    }
    if (error)
        *error = QCoreApplication::translate("EngineChoice", "wants one of %1, not \"%2\"").arg(names.join(QStringLiteral(", ")), text);
    return std::nullopt;
}
