// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLocale>
#include <QString>

// Numbers in the words we write, as the user's locale writes them: "3,456.07" in English,
// "3.456,07" in German. Without a locale of its own (C, POSIX) the English one, the language
// the texts are written in. Texts whose form is fixed (the task row's status line, JSON) do
// not use it.
class NumberText
{
public:
    static QLocale locale();
    // A count: "1,240".
    static QString count(qint64 n);
    // A number with exactly `decimals` decimals: "3,456.07".
    static QString fixed(double value, int decimals);
    // The same without grouping, for figures that never reach five digits (a byte size in its
    // unit): "1023.9".
    static QString ungrouped(double value, int decimals);
};
