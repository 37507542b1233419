// SPDX-License-Identifier: GPL-3.0-or-later
#include "Numbers.h"

#include "NumberText.h"

// Gives QML the number formatting of NumberText; both methods forward their arguments unchanged
// and keep no state.
Numbers::Numbers(QObject *parent)
    : QObject(parent)
{
}

QString Numbers::count(qint64 n) const
{
    return NumberText::count(n);
}

QString Numbers::fixed(double value, int decimals) const
{
    return NumberText::fixed(value, decimals);
}
