// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What the settings sheet shows of each declared setting (Settings.h), by its name: the
// label, the choices as {value, text} for a ComboBox (the values are what Settings takes, the
// texts the sheet's words), the range, the default. And the pieces of the settings whose one
// text holds several fields.
class SettingChoices : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // What the JPEG background field lets through while it is typed.
    Q_PROPERTY(QRegularExpression background READ background CONSTANT)
public:
    explicit SettingChoices(QObject *parent = nullptr);

    Q_INVOKABLE QString label(const QString &name) const;
    Q_INVOKABLE QVariantList of(const QString &name) const;
    // The words for one of its values.
    Q_INVOKABLE QString words(const QString &name, const QString &value) const;
    Q_INVOKABLE int minimum(const QString &name) const;
    Q_INVOKABLE int maximum(const QString &name) const;
    // The default as Settings shows it.
    Q_INVOKABLE QVariant defaultValue(const QString &name) const;

    // Whether the setting takes the value.
    Q_INVOKABLE bool accepts(const QString &name, const QVariant &value) const;
    // A quality's level from 1 to 100 ("balanced" is 60).
    Q_INVOKABLE int qualityLevel(const QString &text) const;
    // "fit:800x600" as {method: "fit", width: 800, height: 600}.
    Q_INVOKABLE QVariantMap resizeParts(const QString &text) const;
    // The resize text for a method and its sides, or empty when the service would refuse it
    // (scale takes exactly one side, the others both).
    Q_INVOKABLE QString resizeText(const QString &method, int width, int height) const;
    // A flags setting's text with one flag on or off, in the declared order.
    Q_INVOKABLE QString withFlag(const QString &name, const QString &text, const QString &flag, bool on) const;

    static QRegularExpression background();
};
