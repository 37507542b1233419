// SPDX-License-Identifier: GPL-3.0-or-later
#include "NumberText.h"

QLocale NumberText::locale()
{
    const QLocale chosen;
    // Qt carries its own locale data: the result does not depend on the host's locales.
    if (chosen.language() == QLocale::C)
        return QLocale(QLocale::English, QLocale::UnitedStates);
    return chosen;
}

QString NumberText::count(qint64 n)
{
    return locale().toString(n);
}

QString NumberText::fixed(double value, int decimals)
{
    return locale().toString(value, 'f', decimals);
}

QString NumberText::ungrouped(double value, int decimals)
{
    QLocale plain = locale();
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', decimals);
}
