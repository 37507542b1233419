// SPDX-License-Identifier: GPL-3.0-or-later
#include "Settings.h"
#include "SettingsTable.h"

#include <QFile>
#include <QSet>
#include <QtTest>

// The settings are declared once: the README's table is the one the declarations make, and
// the declarations themselves hold together.
class TestSettingsTable : public QObject
{
    Q_OBJECT

private slots:
    void readmeHoldsTheTable()
    {
        QFile readme(QStringLiteral(QUILLBY_README));
        QVERIFY(readme.open(QIODevice::ReadOnly));
        const QString inReadme = SettingsTable::fromReadme(QString::fromUtf8(readme.readAll()));
        QVERIFY2(!inReadme.isNull(), "the README has no settings table");
        QVERIFY2(inReadme == SettingsTable::markdown(),
                 "the README's table is not the declarations' one: cmake --build build --target update_readme_settings");
    }

    // Names and keys name one setting each; a default is one of the setting's own values;
    // each choice is taken by its setting as it is; a terminal option names one setting.
    void declarationsHoldTogether()
    {
        QSet<QString> names, keys, options;
        for (const Setting *setting : Setting::all()) {
            QVERIFY2(!names.contains(setting->name()), qPrintable(setting->name()));
            QVERIFY2(!keys.contains(setting->key()), qPrintable(setting->key()));
            names << setting->name();
            keys << setting->key();
            QVERIFY2(setting->key().startsWith(QLatin1Char('K')), qPrintable(setting->key()));
            // A label ends in a colon; a toggle's is its box's own words.
            QVERIFY2(!setting->isUserSetting() || setting->kind() == Setting::Kind::Toggle
                         || setting->label().endsWith(QLatin1Char(':')),
                     qPrintable(setting->name()));
            if (const std::optional<QString> fallback = setting->defaultText())
                QCOMPARE(setting->canonical(*fallback, nullptr), fallback);
            for (const Setting::Choice &choice : setting->choices()) {
                if (setting->kind() != Setting::Kind::Text) // resize's choices are its methods
                    QCOMPARE(setting->canonical(choice.value, nullptr), std::optional<QString>(choice.value));
            }
            if (setting->hasOption()) {
                const QString option = QString::fromLatin1(setting->option().name);
                QVERIFY2(!options.contains(option), qPrintable(option));
                options << option;
                // A value to give, or a toggle's two flags.
                QVERIFY(setting->option().help);
                QVERIFY(setting->kind() == Setting::Kind::Toggle ? setting->option().offHelp != nullptr
                                                                 : setting->option().valueName != nullptr);
            }
        }
        QVERIFY(names.contains(QStringLiteral("quality")) && names.contains(QStringLiteral("maxSize")));
    }
};

QTEST_GUILESS_MAIN(TestSettingsTable)
#include "tst_settings_table.moc"
