// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsTestSupport.h"

#include "CredentialStore.h"
#include "PreferenceStore.h"
#include "SettingStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

// Runs with a session bus address that leads nowhere (see CMakeLists.txt): the real
// QtKeychain has no Secret Service to talk to. Nothing may hang, the key never lands in the
// preference file, and the key set in this process still works for this process.
class TestCredentialUnavailable : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString preferenceFile() const { return m_dir.filePath(QStringLiteral("quillby/preferences.json")); }
    const QString m_entry = QString::fromLatin1(CredentialStore::ApiKeyEntry);

    std::unique_ptr<SettingStore> makeStore(std::shared_ptr<PreferenceStore> preferences)
    {
        return std::make_unique<SettingStore>(std::move(preferences), CredentialStore(), nullptr);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(QFileInfo(preferenceFile()).absolutePath()));
    }

    void init() { QVERIFY(writeFile(preferenceFile(), R"({"quillby.KApiKey":"legacy key"})")); }

    // The premise: the store answers, with an error that is not "no such entry".
    void storeAnswersUnavailable()
    {
        const CredentialStore store;
        const auto read = QCoro::waitFor(store.read(m_entry));
        QVERIFY(read.outcome == CredentialStore::Outcome::unavailable);
        QVERIFY(!read.error.isEmpty());
        const auto written = QCoro::waitFor(store.write(m_entry, QStringLiteral("x")));
        QVERIFY(written.outcome == CredentialStore::Outcome::unavailable);
    }

    void readFallsBackToLegacyKey_data()
    {
        QTest::addColumn<QByteArray>("preferences");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("legacy key") << QByteArray(R"({"quillby.KApiKey":"legacy key"})")
                                    << QVariant(QStringLiteral("legacy key"));
        QTest::newRow("no key") << QByteArray("{}") << QVariant();
    }

    void readFallsBackToLegacyKey()
    {
        QFETCH(QByteArray, preferences);
        QFETCH(QVariant, expected);
        QVERIFY(writeFile(preferenceFile(), preferences));
        auto store = makeStore(PreferenceStore::createForFile(preferenceFile()));
        const ReadOutcome read = readNow(store->getApiKey());
        QVERIFY(!read.failed);
        QCOMPARE(read.value.has_value(), !expected.isNull());
        if (read.value)
            QCOMPARE(*read.value, expected.toString());
    }

    void writeKeepsKeyInMemoryOnly()
    {
        const QString secret = QStringLiteral("sk-unsaved-4711");
        const QByteArray before = readFile(preferenceFile());
        ConsoleCapture console;
        auto preferences = PreferenceStore::createForFile(preferenceFile());
        CredentialStore credentials;
        SettingStore store(preferences, credentials, nullptr);

        store.setApiKey(secret);
        QCOMPARE(readNow(store.getApiKey()).value, std::optional<QString>(secret));

        QCoro::waitFor(credentials.waitForPending());
        QCoro::waitFor(preferences->waitForWrites());
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().contains(QStringLiteral("credential store is unavailable")),
                 qPrintable(console.lines().first()));
        QVERIFY(!console.lines().first().contains(secret));
        // Neither written in the clear nor at the cost of the old key.
        QCOMPARE(readFile(preferenceFile()), before);

        // Still the key for this process; a later process falls back to the old one.
        const ReadOutcome again = readNow(store.getApiKey());
        QVERIFY2(!again.failed, qPrintable(again.error));
        QCOMPARE(again.value, std::optional<QString>(secret));
        auto later = makeStore(PreferenceStore::createForFile(preferenceFile()));
        QCOMPARE(readNow(later->getApiKey()).value, std::optional<QString>(QStringLiteral("legacy key")));
    }
};

QTEST_GUILESS_MAIN(TestCredentialUnavailable)
#include "tst_credentialunavailable.moc"
