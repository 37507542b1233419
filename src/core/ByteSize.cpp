// SPDX-License-Identifier: GPL-3.0-or-later
#include "ByteSize.h"

#include "NumberText.h"

#include <QRegularExpression>

#include <cmath>
#include <iterator>

// Converts byte counts to readable text and typed sizes back to bytes. text() divides by 1024
// until the rounded figure fits its unit, stopping at the last one, while parse() matches the
// whole input against one pattern and scales the number by its unit letter.
QString ByteSize::text(qint64 bytes)
{
    static const char *const units[] = {"KB", "MB", "GB", "TB", "PB", "EB"};
    const QString sign = bytes < 0 ? QStringLiteral("-") : QString();
    // As a double from the start: the magnitude of the lowest qint64 has no qint64.
    double value = std::fabs(double(bytes));
    if (value < 1024.0)
        return NumberText::ungrouped(double(bytes), 0) + QStringLiteral(" B");
    value /= 1024.0;
    std::size_t unit = 0;
    while (std::round(value * 10.0) / 10.0 >= 1024.0 && unit + 1 < std::size(units)) {
        value /= 1024.0;
        ++unit;
    }
    return sign + NumberText::ungrouped(value, 1) + QLatin1Char(' ') + QLatin1String(units[unit]);
}

std::optional<qint64> ByteSize::parse(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]+)?)\\s*([kmgt]?)b?\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const double number = match.captured(1).toDouble();
    const QString unit = match.captured(2).toLower();
    // The letter's place gives the power of 1024: none is 0, "k" is 1, "m" is 2, so "1.5M" becomes
    // 1572864.
    const int power = unit.isEmpty() ? 0 : int(QStringLiteral("kmgt").indexOf(unit)) + 1;
    if (power == 0 && !match.captured(2).isEmpty())
        return std::nullopt;
    const double bytes = std::round(number * std::pow(1024.0, power));
    // Checked after rounding, so "0.4" is refused as zero. The upper bound keeps the result where
    // a double still holds every whole number.
    if (bytes < 1 || bytes > 9.0e15)
        return std::nullopt;
    return qint64(bytes);
}
