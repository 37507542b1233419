// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRegularExpression>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The choices the settings sheet offers, each a list of {value, text} for a ComboBox: the
// values are the core's own names (what Settings takes), the texts the sheet's words for them.
class SettingChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList outputModes READ outputModes CONSTANT)
    Q_PROPERTY(QVariantList converts READ converts CONSTANT)
    Q_PROPERTY(QVariantList resizes READ resizes CONSTANT)
    Q_PROPERTY(QVariantList appearances READ appearances CONSTANT)
    Q_PROPERTY(QVariantList engines READ engines CONSTANT)
    // What the JPEG background field lets through while it is typed.
    Q_PROPERTY(QRegularExpression background READ background CONSTANT)
public:
    explicit SettingChoices(QObject *parent = nullptr);

    static QVariantList outputModes();
    static QVariantList converts();
    static QVariantList resizes();
    static QVariantList appearances();
    static QVariantList engines();
    static QRegularExpression background();
};
