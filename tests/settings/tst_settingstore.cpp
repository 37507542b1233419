// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsTestSupport.h"

#include "CredentialStore.h"
#include "PathProviderUtil.h"
#include "PreferenceStore.h"
#include "SettingStore.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

#include <limits>
#include <stdexcept>

using json = nlohmann::ordered_json;

namespace {

QCoro::Task<std::optional<QString>> lookupGives(std::optional<QString> path)
{
    co_return path;
}

QCoro::Task<std::optional<QString>> lookupFails()
{
    throw std::runtime_error("no Downloads folder here");
    co_return std::nullopt;
}

enum class Lookup { gives, none, fails };

using CountOutcome = Outcome<int>;

QCoro::Task<Outcome<QList<WatchedFolder>>> attemptWatched(SettingStore &store)
{
    Outcome<QList<WatchedFolder>> outcome;
    try {
        outcome.value = co_await store.value(Settings::watchedFolders);
    } catch (const SettingsError &e) {
        outcome.failed = true;
        outcome.error = QString::fromStdString(e.what());
    }
    co_return outcome;
}

// A text as the JSON string that holds it in the preference file.
QByteArray asText(const char *text)
{
    return QByteArray::fromStdString(json(std::string(text)).dump());
}

Outcome<QList<WatchedFolder>> watchedNow(SettingStore &store)
{
    return QCoro::waitFor(attemptWatched(store));
}

CountOutcome countNow(QCoro::Task<std::optional<int>> task)
{
    return QCoro::waitFor(attempt(std::move(task)));
}

} // namespace

// The settings store against the real Secret Service of the test session and real preference
// files under a temporary data home. Every test gets its own keyring service name.
class TestSettingStore : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    QString m_service;
    std::optional<CredentialStore> m_credentials; // shares its queue with the store's copy
    std::shared_ptr<PreferenceStore> m_preferences;

    QString path(const QString &relative) const { return m_dir->filePath(relative); }
    QString preferenceFile() const { return path(QStringLiteral("data/quillby/preferences.json")); }

    void seedPreferences(const QByteArray &bytes)
    {
        QVERIFY(QDir().mkpath(QFileInfo(preferenceFile()).absolutePath()));
        QVERIFY(writeFile(preferenceFile(), bytes));
    }

    // A store on the environment's preference file, as the application makes it, with this
    // test's keyring service.
    std::unique_ptr<SettingStore> makeStore(PathProviderUtil::DownloadsLookup lookup = &lookupFails)
    {
        m_preferences = PreferenceStore::create();
        m_credentials.emplace(m_service);
        return std::make_unique<SettingStore>(m_preferences, *m_credentials, std::move(lookup));
    }

    void waitForPreferenceWrites() { QCoro::waitFor(m_preferences->waitForWrites()); }

private slots:
    void initTestCase()
    {
        // Without a Secret Service these tests would prove nothing about it.
        const CredentialStore probe(QStringLiteral("quillby-test-probe"));
        const auto written = QCoro::waitFor(probe.write(QStringLiteral("probe"), QStringLiteral("x")));
        QVERIFY2(written.outcome == CredentialStore::Outcome::done,
                 qPrintable(QStringLiteral("no Secret Service (run through scripts/test): ") + written.error));
        QCoro::waitFor(probe.remove(QStringLiteral("probe")));
    }

    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(path(QStringLiteral("home"))));
        qputenv("HOME", path(QStringLiteral("home")).toUtf8());
        qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", path(QStringLiteral("config")).toUtf8());
        m_service = QStringLiteral("quillby-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }

    void cleanup()
    {
        QCoro::waitFor(CredentialStore(m_service).remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
        if (m_preferences)
            waitForPreferenceWrites();
        m_preferences.reset();
        m_credentials.reset();
        m_dir.reset();
    }

    // The key reads back exactly as written, from memory at once and from the credential
    // store in a later process; the old key among the preferences is gone from the file.
    void apiKeyRoundTrip_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("plain") << QStringLiteral("k3yFromTinyPng");
        QTest::newRow("spaces kept") << QStringLiteral("  spaced key\t ");
        QTest::newRow("empty is a value") << QString();
    }

    void apiKeyRoundTrip()
    {
        QFETCH(QString, key);
        seedPreferences(R"({"other":1,"quillby.KApiKey":"legacy","quillby.KSavePathKey":"/keep"})");
        ConsoleCapture console;

        auto store = makeStore();
        store->setApiKey(key);
        // Answered from memory, and again: the remembered copy survives being given out.
        for (int read = 0; read < 2; ++read) {
            const ReadOutcome now = readNow(store->getApiKey());
            QVERIFY(now.value.has_value());
            QCOMPARE(*now.value, key);
        }

        // The old key leaves the preferences once the credential store has the new one.
        QTRY_VERIFY_WITH_TIMEOUT(m_preferences->isLoaded() && !m_preferences->value(QStringLiteral("KApiKey")), 30000);
        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())), QByteArray(R"({"other":1,"quillby.KSavePathKey":"/keep"})"));

        auto later = makeStore();
        const ReadOutcome fresh = readNow(later->getApiKey());
        QVERIFY(fresh.value.has_value());
        QCOMPARE(*fresh.value, key);
        QVERIFY(console.lines().isEmpty());
    }

    // Where the key comes from when nothing was written in this process. A key an earlier
    // version left in the preference file moves into the credential store at that first read
    // and leaves the file; one the credential store already has a key beside leaves it too.
    void apiKeySources_data()
    {
        QTest::addColumn<QVariant>("credential");
        QTest::addColumn<QByteArray>("preferences");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("nothing anywhere") << QVariant() << QByteArray() << QVariant();
        QTest::newRow("left by an earlier version")
            << QVariant() << QByteArray(R"({"quillby.KApiKey":"old key"})") << QVariant(QStringLiteral("old key"));
        QTest::newRow("credential store first")
            << QVariant(QStringLiteral("new key")) << QByteArray(R"({"quillby.KApiKey":"old key"})")
            << QVariant(QStringLiteral("new key"));
        QTest::newRow("empty credential is a value")
            << QVariant(QString(QLatin1String(""))) << QByteArray(R"({"quillby.KApiKey":"old key"})")
            << QVariant(QString(QLatin1String("")));
    }

    void apiKeySources()
    {
        QFETCH(QVariant, credential);
        QFETCH(QByteArray, preferences);
        QFETCH(QVariant, expected);
        if (!credential.isNull()) {
            const auto written = QCoro::waitFor(CredentialStore(m_service).write(
                QString::fromLatin1(CredentialStore::ApiKeyEntry), credential.toString()));
            QVERIFY(written.outcome == CredentialStore::Outcome::done);
        }
        if (!preferences.isNull())
            seedPreferences(preferences);

        auto store = makeStore();
        QSignalSpy kept(store.get(), &SettingStore::apiKeyKept);
        const ReadOutcome read = readNow(store->getApiKey());
        QVERIFY(!read.failed);
        QCOMPARE(read.value.has_value(), !expected.isNull());
        if (read.value)
            QCOMPARE(*read.value, expected.toString());
        waitForPreferenceWrites();
        // No key is left in the clear, and nothing else in the file changes.
        QCOMPARE(readFile(preferenceFile()), preferences.isNull() ? QByteArray() : QByteArray("{}\n"));
        const auto inKeyring = QCoro::waitFor(CredentialStore(m_service).read(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
        QCOMPARE(inKeyring.outcome == CredentialStore::Outcome::done, !expected.isNull());
        QCOMPARE(inKeyring.text, expected.toString());
        // Moved is said (the key is in the keyring now); found there is not news.
        const bool moved = credential.isNull() && !preferences.isNull();
        QCOMPARE(kept.count(), moved ? 1 : 0);
        if (moved)
            QCOMPARE(kept.first().first().value<SettingStore::KeyPlace>(), SettingStore::KeyPlace::Keyring);
    }

    // The file's shapes: no values, a value, or a failed load.
    void fileShapes_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing") << QByteArray() << QVariant() << false;
        QTest::newRow("empty") << QByteArray("") << QVariant() << false;
        QTest::newRow("array") << QByteArray(R"(["quillby.KSavePathKey","/x"])") << QVariant() << false;
        QTest::newRow("not prefixed") << QByteArray(R"({"KSavePathKey":"/x"})") << QVariant() << false;
        QTest::newRow("not a string") << QByteArray(R"({"quillby.KSavePathKey":7})") << QVariant() << false;
        QTest::newRow("value") << QByteArray(R"({"quillby.KSavePathKey":"/out é"})")
                               << QVariant(QStringLiteral("/out é")) << false;
        QTest::newRow("empty value") << QByteArray(R"({"quillby.KSavePathKey":""})")
                                     << QVariant(QString(QLatin1String(""))) << false;
        QTest::newRow("invalid JSON") << QByteArray(R"({"quillby.KSavePathKey": )") << QVariant() << true;
        QTest::newRow("invalid UTF-8") << QByteArray("{\"quillby.KSavePathKey\":\"\xff\"}") << QVariant() << true;
    }

    void fileShapes()
    {
        QFETCH(QByteArray, content);
        QFETCH(QVariant, expected);
        QFETCH(bool, fails);
        if (!content.isNull())
            seedPreferences(content);

        auto store = makeStore();
        const ReadOutcome read = readNow(store->getSavePath());
        QCOMPARE(read.failed, fails);
        if (fails)
            QVERIFY2(read.error.contains(preferenceFile()), qPrintable(read.error));
        QCOMPARE(read.value.has_value(), !expected.isNull());
        if (read.value)
            QCOMPARE(*read.value, expected.toString());
    }

    // A corrupt file is never repaired or replaced, every operation that needs it fails, and
    // the load is tried again once the file is fixed.
    void failedLoadIsRetried()
    {
        const QByteArray corrupt = R"({"quillby.KSavePathKey": "/mine",)";
        seedPreferences(corrupt);
        ConsoleCapture console;

        auto store = makeStore([] { return lookupGives(QStringLiteral("/downloads")); });
        QCoro::waitFor(store->initDefaultSavePath());
        store->setSavePath(QStringLiteral("/lost"));
        QVERIFY(readNow(store->getSavePath()).failed);
        QVERIFY(readNow(store->getApiKey()).failed);
        QCOMPARE(readFile(preferenceFile()), corrupt);
        // Only the write that could not happen is reported; the silent start step says nothing.
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith(QStringLiteral("Error loading preferences: ")));

        QVERIFY(writeFile(preferenceFile(), R"({"quillby.KSavePathKey":"/mine"})"));
        const ReadOutcome read = readNow(store->getSavePath());
        QVERIFY(!read.failed);
        QCOMPARE(read.value, std::optional<QString>(QStringLiteral("/mine")));
    }

    // A written folder is answered from memory before any disk work, and the file (with its
    // folders) follows: one object, prefixed names, string values, other members kept.
    void savePathWrite_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("no file yet") << QByteArray() << QByteArray(R"({"quillby.KSavePathKey":"/tmp/out dir"})");
        QTest::newRow("replaces the value, keeps the rest")
            << QByteArray(R"({"zeta":[1,2],"quillby.KSavePathKey":"/old","quillby.KApiKey":"k"})")
            << QByteArray(R"({"zeta":[1,2],"quillby.KSavePathKey":"/tmp/out dir","quillby.KApiKey":"k"})");
        QTest::newRow("array replaced by an object")
            << QByteArray("[1]") << QByteArray(R"({"quillby.KSavePathKey":"/tmp/out dir"})");
    }

    void savePathWrite()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        if (!before.isNull())
            seedPreferences(before);
        auto store = makeStore();
        QVERIFY(!readNow(store->getSavePath()).failed);

        store->setSavePath(QStringLiteral("/tmp/out dir"));
        auto read = store->getSavePath();
        QVERIFY2(read.isReady(), "the read waited for something");
        QCOMPARE(readNow(std::move(read)).value, std::optional<QString>(QStringLiteral("/tmp/out dir")));

        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())), after);
    }

    // A write that cannot reach the disk says so on the console and the value stays in memory.
    void writeFailure_data()
    {
        QTest::addColumn<QByteArray>("dataHome"); // a path under the test folder, or empty
        QTest::addColumn<QByteArray>("home");
        QTest::addColumn<QString>("line");
        QTest::newRow("data home is a file")
            << QByteArray("blocker") << QByteArray("home") << QStringLiteral("Error saving preferences to disk: ");
        QTest::newRow("no data home, no home")
            << QByteArray() << QByteArray() << QStringLiteral("Unable to determine where to write preferences.");
    }

    void writeFailure()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QByteArray, home);
        QFETCH(QString, line);
        QVERIFY(writeFile(path(QStringLiteral("blocker")), "not a folder"));
        qputenv("XDG_DATA_HOME", dataHome.isEmpty() ? QByteArray() : path(QString::fromUtf8(dataHome)).toUtf8());
        qputenv("HOME", home.isEmpty() ? QByteArray() : path(QString::fromUtf8(home)).toUtf8());
        ConsoleCapture console;

        auto store = makeStore();
        store->setSavePath(QStringLiteral("/kept"));
        QCOMPARE(readNow(store->getSavePath()).value, std::optional<QString>(QStringLiteral("/kept")));
        waitForPreferenceWrites();
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(line), qPrintable(console.lines().first()));
        QCOMPARE(readNow(store->getSavePath()).value, std::optional<QString>(QStringLiteral("/kept")));
    }

    // Operations queued behind the first load take effect in call order, and quick writes
    // reach the disk in order: the file ends with the last.
    void callOrder()
    {
        seedPreferences(R"({"quillby.KSavePathKey":"/start"})");
        auto store = makeStore();
        auto first = store->getSavePath();
        store->setSavePath(QStringLiteral("/a"));
        auto second = store->getSavePath();
        for (int i = 0; i < 20; ++i)
            store->setSavePath(QStringLiteral("/v%1").arg(i));
        auto last = store->getSavePath();

        QCOMPARE(readNow(std::move(first)).value, std::optional<QString>(QStringLiteral("/start")));
        QCOMPARE(readNow(std::move(second)).value, std::optional<QString>(QStringLiteral("/a")));
        QCOMPARE(readNow(std::move(last)).value, std::optional<QString>(QStringLiteral("/v19")));

        // Now loaded: two quick writes, each starting its own disk write.
        store->setSavePath(QStringLiteral("/first"));
        store->setSavePath(QStringLiteral("/second"));
        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())), QByteArray(R"({"quillby.KSavePathKey":"/second"})"));
    }

    // API key operations take effect in call order, and the key written last is the one the
    // credential store keeps.
    void apiKeyWritesInOrder()
    {
        auto store = makeStore();
        auto before = store->getApiKey();
        store->setApiKey(QStringLiteral("one"));
        store->setApiKey(QStringLiteral("two"));
        QCOMPARE(readNow(std::move(before)).value, std::nullopt);
        QCOMPARE(readNow(store->getApiKey()).value, std::optional<QString>(QStringLiteral("two")));

        // Both saves were queued before this read, which the credential store answers after them.
        const auto stored = QCoro::waitFor(m_credentials->read(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
        QVERIFY(stored.outcome == CredentialStore::Outcome::done);
        QCOMPARE(stored.text, QStringLiteral("two"));
    }

    // A key for this process only (the terminal's QUILLBY_API_KEY) is answered before any
    // stored key and never written anywhere; a key saved meanwhile is stored as usual.
    void apiKeyOverride_data()
    {
        QTest::addColumn<QVariant>("credential");
        QTest::addColumn<QByteArray>("preferences");
        QTest::addColumn<QVariant>("written"); // given to setApiKey after the override
        QTest::addColumn<QVariant>("storedAfter");

        QTest::newRow("nothing stored") << QVariant() << QByteArray() << QVariant() << QVariant();
        QTest::newRow("a key in the credential store")
            << QVariant(QStringLiteral("stored key")) << QByteArray() << QVariant()
            << QVariant(QStringLiteral("stored key"));
        QTest::newRow("a key left among the preferences")
            << QVariant() << QByteArray(R"({"quillby.KApiKey":"old key"})") << QVariant()
            << QVariant(QStringLiteral("old key"));
        QTest::newRow("a key saved meanwhile")
            << QVariant(QStringLiteral("stored key")) << QByteArray() << QVariant(QStringLiteral("saved key"))
            << QVariant(QStringLiteral("saved key"));
    }

    void apiKeyOverride()
    {
        QFETCH(QVariant, credential);
        QFETCH(QByteArray, preferences);
        QFETCH(QVariant, written);
        QFETCH(QVariant, storedAfter);
        const QString entry = QString::fromLatin1(CredentialStore::ApiKeyEntry);
        if (!credential.isNull()) {
            const auto stored = QCoro::waitFor(CredentialStore(m_service).write(entry, credential.toString()));
            QVERIFY(stored.outcome == CredentialStore::Outcome::done);
        }
        if (!preferences.isNull())
            seedPreferences(preferences);
        ConsoleCapture console;

        auto store = makeStore();
        store->setOverride(Settings::apiKey, QStringLiteral("session key"));
        if (!written.isNull())
            store->setApiKey(written.toString());
        for (int read = 0; read < 2; ++read) {
            const ReadOutcome now = readNow(store->getApiKey());
            QVERIFY(!now.failed);
            QCOMPARE(now.value, std::optional<QString>(QStringLiteral("session key")));
        }

        // Queued after any save, so it sees what the credential store keeps.
        const auto kept = QCoro::waitFor(m_credentials->read(entry));
        waitForPreferenceWrites();
        if (credential.isNull() && written.isNull()) {
            QCOMPARE(kept.outcome, CredentialStore::Outcome::notFound);
        } else {
            QCOMPARE(kept.outcome, CredentialStore::Outcome::done);
            QCOMPARE(kept.text, (written.isNull() ? credential : written).toString());
        }
        if (written.isNull())
            QCOMPARE(readFile(preferenceFile()), preferences);
        QVERIFY(!readFile(preferenceFile()).contains("session key"));

        auto later = makeStore();
        const ReadOutcome fresh = readNow(later->getApiKey());
        QCOMPARE(fresh.value.has_value(), !storedAfter.isNull());
        if (fresh.value)
            QCOMPARE(*fresh.value, storedAfter.toString());
        for (const QString &line : console.lines())
            QVERIFY2(!line.contains(QStringLiteral("session key")), qPrintable(line));
    }

    // The start step: stores Downloads + "/quillbyOutput" only when no non-empty folder is
    // stored and the lookup gives a path; never creates a folder, never says anything.
    void initDefaultSavePath_data()
    {
        QTest::addColumn<QByteArray>("preferences");
        QTest::addColumn<int>("lookup");
        QTest::addColumn<QVariant>("expected"); // "<tmp>" stands for the test folder
        const QVariant made(QStringLiteral("<tmp>/Downloads/quillbyOutput"));
        QTest::newRow("none stored") << QByteArray() << int(Lookup::gives) << made;
        QTest::newRow("empty stored") << QByteArray(R"({"quillby.KSavePathKey":""})") << int(Lookup::gives) << made;
        QTest::newRow("other keys only") << QByteArray(R"({"quillby.KApiKey":"k"})") << int(Lookup::gives) << made;
        QTest::newRow("folder stored, even a missing one")
            << QByteArray(R"({"quillby.KSavePathKey":"/no/such/folder"})") << int(Lookup::gives)
            << QVariant(QStringLiteral("/no/such/folder"));
        QTest::newRow("lookup gives none") << QByteArray() << int(Lookup::none) << QVariant();
        QTest::newRow("lookup fails") << QByteArray() << int(Lookup::fails) << QVariant();
        QTest::newRow("lookup fails, empty stays")
            << QByteArray(R"({"quillby.KSavePathKey":""})") << int(Lookup::fails)
            << QVariant(QString(QLatin1String("")));
    }

    void initDefaultSavePath()
    {
        QFETCH(QByteArray, preferences);
        QFETCH(int, lookup);
        QFETCH(QVariant, expected);
        if (!preferences.isNull())
            seedPreferences(preferences);
        const QString downloads = path(QStringLiteral("Downloads"));
        PathProviderUtil::DownloadsLookup provider;
        switch (Lookup(lookup)) {
        case Lookup::gives:
            provider = [downloads] { return lookupGives(downloads); };
            break;
        case Lookup::none:
            provider = [] { return lookupGives(std::nullopt); };
            break;
        case Lookup::fails:
            provider = &lookupFails;
            break;
        }
        ConsoleCapture console;

        auto store = makeStore(provider);
        QCoro::waitFor(store->initDefaultSavePath());
        const ReadOutcome read = readNow(store->getSavePath());
        QCOMPARE(read.value.has_value(), !expected.isNull());
        if (read.value)
            QCOMPARE(*read.value, expected.toString().replace(QStringLiteral("<tmp>"), m_dir->path()));

        waitForPreferenceWrites();
        const json file = readJson(preferenceFile());
        if (read.value)
            QCOMPARE(QString::fromStdString(file.value("quillby.KSavePathKey", std::string())), *read.value);
        QVERIFY(!QFileInfo::exists(downloads));
        QVERIFY(console.lines().isEmpty());
    }

    // A folder the user picks while the start step runs is not overwritten by it.
    void initDefaultSavePathYieldsToLaterWrite()
    {
        auto store = makeStore([] { return lookupGives(QStringLiteral("/downloads")); });
        auto start = store->initDefaultSavePath();
        store->setSavePath(QStringLiteral("/picked"));
        QCoro::waitFor(std::move(start));
        QCOMPARE(readNow(store->getSavePath()).value, std::optional<QString>(QStringLiteral("/picked")));
        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())), QByteArray(R"({"quillby.KSavePathKey":"/picked"})"));
    }

    // A count the setting takes (1..32, or 0 for Automatic, kept as "auto") reads back from
    // memory at once and from a fresh store on the same file later; the file keeps it as text
    // beside the other members; every write announces the text it stored. One outside the
    // range is refused by the setting and nothing is written.
    void parallelTransfersRoundTrip_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("stored"); // -1: refused, the stored 20 stays
        QTest::newRow("lowest") << 1 << 1;
        QTest::newRow("default") << 8 << 8;
        QTest::newRow("other") << 13 << 13;
        QTest::newRow("highest") << 32 << 32;
        QTest::newRow("automatic") << 0 << 0;
        QTest::newRow("negative") << -4 << -1;
        QTest::newRow("lowest int") << std::numeric_limits<int>::min() << -1;
        QTest::newRow("above") << 33 << -1;
        QTest::newRow("highest int") << std::numeric_limits<int>::max() << -1;
    }

    void parallelTransfersRoundTrip()
    {
        QFETCH(int, written);
        QFETCH(int, stored);
        seedPreferences(R"({"quillby.KSavePathKey":"/keep","quillby.KParallelTransfersKey":"20"})");
        ConsoleCapture console;

        auto store = makeStore();
        QSignalSpy announced(store.get(), &SettingStore::changed);
        // Queued behind the first load, before the write: the old value.
        auto before = store->stored(Settings::parallelTransfers);
        const std::optional<QString> text = Settings::parallelTransfers.fromVariant(written);
        QCOMPARE(text.has_value(), stored >= 0);
        if (text)
            store->setText(Settings::parallelTransfers, *text);
        const int kept = stored >= 0 ? stored : 20;
        QCOMPARE(announced.count(), stored >= 0 ? 1 : 0);
        if (stored >= 0)
            QCOMPARE(announced.first().at(1).toString(), stored == 0 ? QStringLiteral("auto") : QString::number(stored));
        QCOMPARE(countNow(std::move(before)).value, std::optional<int>(20));
        QCOMPARE(countNow(store->stored(Settings::parallelTransfers)).value, std::optional<int>(kept));

        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())),
                 QByteArray(R"({"quillby.KSavePathKey":"/keep","quillby.KParallelTransfersKey":")")
                     + (kept == 0 ? QByteArray("auto") : QByteArray::number(kept)) + QByteArray(R"("})"));

        auto later = makeStore();
        QCOMPARE(countNow(later->stored(Settings::parallelTransfers)).value, std::optional<int>(kept));
        QCOMPARE(readNow(later->getSavePath()).value, std::optional<QString>(QStringLiteral("/keep")));
        QVERIFY(console.lines().isEmpty());
    }

    // Only a stored text holding a whole number in 1..32 is a count; anything else reads as
    // none and is left in the file as it is.
    void parallelTransfersStored_data()
    {
        QTest::addColumn<QByteArray>("member"); // the JSON value under the key, or null for none
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("nothing stored") << QByteArray() << QVariant();
        QTest::newRow("lowest") << QByteArray(R"("1")") << QVariant(1);
        QTest::newRow("highest") << QByteArray(R"("32")") << QVariant(32);
        QTest::newRow("automatic") << QByteArray(R"("auto")") << QVariant(0);
        QTest::newRow("zero") << QByteArray(R"("0")") << QVariant();
        QTest::newRow("automatic, other case") << QByteArray(R"("Auto")") << QVariant();
        QTest::newRow("above") << QByteArray(R"("33")") << QVariant();
        QTest::newRow("negative") << QByteArray(R"("-1")") << QVariant();
        QTest::newRow("letters") << QByteArray(R"("abc")") << QVariant();
        QTest::newRow("fraction") << QByteArray(R"("4.5")") << QVariant();
        QTest::newRow("empty text") << QByteArray(R"("")") << QVariant();
        QTest::newRow("signed") << QByteArray(R"("+4")") << QVariant();
        QTest::newRow("spaces") << QByteArray(R"(" 4 ")") << QVariant();
        QTest::newRow("exponent") << QByteArray(R"("1e1")") << QVariant();
        QTest::newRow("too long for an int") << QByteArray(R"("99999999999999999999")") << QVariant();
        QTest::newRow("a number, not a text") << QByteArray("8") << QVariant();
    }

    void parallelTransfersStored()
    {
        QFETCH(QByteArray, member);
        QFETCH(QVariant, expected);
        const QByteArray content = member.isNull()
            ? QByteArray(R"({"quillby.KSavePathKey":"/keep"})")
            : QByteArray(R"({"quillby.KSavePathKey":"/keep","quillby.KParallelTransfersKey":)") + member + "}";
        seedPreferences(content);

        auto store = makeStore();
        const CountOutcome read = countNow(store->stored(Settings::parallelTransfers));
        QVERIFY2(!read.failed, qPrintable(read.error));
        QCOMPARE(read.value.has_value(), !expected.isNull());
        if (read.value)
            QCOMPARE(*read.value, expected.toInt());
        // The other settings read as before, and reading rewrites nothing.
        QCOMPARE(readNow(store->getSavePath()).value, std::optional<QString>(QStringLiteral("/keep")));
        waitForPreferenceWrites();
        QCOMPARE(readFile(preferenceFile()), content);
    }

    // A corrupt file fails the read like the other settings, and a write made meanwhile is
    // reported, never replacing the file.
    void parallelTransfersFailedLoad()
    {
        const QByteArray corrupt = R"({"quillby.KParallelTransfersKey": "4",)";
        seedPreferences(corrupt);
        ConsoleCapture console;

        auto store = makeStore();
        store->set(Settings::parallelTransfers, 5);
        const CountOutcome read = countNow(store->stored(Settings::parallelTransfers));
        QVERIFY(read.failed);
        QVERIFY2(read.error.contains(preferenceFile()), qPrintable(read.error));
        QCOMPARE(readFile(preferenceFile()), corrupt);
        QCOMPARE(console.lines().size(), 1);
        QVERIFY(console.lines().first().startsWith(QStringLiteral("Error loading preferences: ")));
    }

    // The window's geometry reads back as written, from memory at once and from the file in
    // a later process, as the text "x,y,w,h"; other settings are kept.
    void windowGeometryRoundTrip_data()
    {
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("plain") << QRect(120, 80, 900, 600) << QByteArray("120,80,900,600");
        QTest::newRow("screen left of the first") << QRect(-1280, -40, 800, 500) << QByteArray("-1280,-40,800,500");
        QTest::newRow("one by one at the origin") << QRect(0, 0, 1, 1) << QByteArray("0,0,1,1");
    }

    void windowGeometryRoundTrip()
    {
        QFETCH(QRect, geometry);
        QFETCH(QByteArray, text);
        seedPreferences(R"({"quillby.KSavePathKey":"/keep","quillby.KWindowGeometryKey":"1,2,3,4"})");
        ConsoleCapture console;

        auto store = makeStore();
        store->set(Settings::windowGeometry, geometry);
        QCOMPARE(QCoro::waitFor(attempt(store->stored(Settings::windowGeometry))).value, std::optional<QRect>(geometry));

        waitForPreferenceWrites();
        QCOMPARE(dumpJson(readJson(preferenceFile())),
                 QByteArray(R"({"quillby.KSavePathKey":"/keep","quillby.KWindowGeometryKey":")") + text + "\"}");
        auto later = makeStore();
        QCOMPARE(QCoro::waitFor(attempt(later->stored(Settings::windowGeometry))).value, std::optional<QRect>(geometry));
        QVERIFY(console.lines().isEmpty());
    }

    // Only four plain whole numbers with a positive size are a geometry; anything else reads
    // as none and stays in the file as it is.
    void windowGeometryStored_data()
    {
        QTest::addColumn<QByteArray>("member"); // the JSON value under the key, or null for none
        QTest::addColumn<QRect>("expected");    // null: none
        QTest::newRow("nothing stored") << QByteArray() << QRect();
        QTest::newRow("geometry") << QByteArray(R"("10,20,300,200")") << QRect(10, 20, 300, 200);
        QTest::newRow("negative place") << QByteArray(R"("-10,-20,300,200")") << QRect(-10, -20, 300, 200);
        QTest::newRow("zero width") << QByteArray(R"("10,20,0,200")") << QRect();
        QTest::newRow("negative height") << QByteArray(R"("10,20,300,-200")") << QRect();
        QTest::newRow("three numbers") << QByteArray(R"("10,20,300")") << QRect();
        QTest::newRow("five numbers") << QByteArray(R"("10,20,300,200,5")") << QRect();
        QTest::newRow("spaces") << QByteArray(R"("10, 20,300,200")") << QRect();
        QTest::newRow("signed") << QByteArray(R"("+10,20,300,200")") << QRect();
        QTest::newRow("fraction") << QByteArray(R"("10.5,20,300,200")") << QRect();
        QTest::newRow("letters") << QByteArray(R"("x,y,w,h")") << QRect();
        QTest::newRow("empty text") << QByteArray(R"("")") << QRect();
        QTest::newRow("too long for an int") << QByteArray(R"("99999999999,20,300,200")") << QRect();
        QTest::newRow("not a text") << QByteArray("[10,20,300,200]") << QRect();
    }

    void windowGeometryStored()
    {
        QFETCH(QByteArray, member);
        QFETCH(QRect, expected);
        const QByteArray content = member.isNull()
            ? QByteArray(R"({"quillby.KSavePathKey":"/keep"})")
            : QByteArray(R"({"quillby.KSavePathKey":"/keep","quillby.KWindowGeometryKey":)") + member + "}";
        seedPreferences(content);

        auto store = makeStore();
        const Outcome<QRect> read = QCoro::waitFor(attempt(store->stored(Settings::windowGeometry)));
        QVERIFY2(!read.failed, qPrintable(read.error));
        QCOMPARE(read.value, expected.isNull() ? std::nullopt : std::optional<QRect>(expected));
        waitForPreferenceWrites();
        QCOMPARE(readFile(preferenceFile()), content);
    }

    // The watched folders read back as written, with their placements, from memory at once
    // and from the file in a later process; other settings are kept.
    void watchedFoldersRoundTrip()
    {
        seedPreferences(R"({"quillby.KSavePathKey":"/keep"})");
        const QList<WatchedFolder> folders{
            {QStringLiteral("/home/me/Pictures/Export"), QStringLiteral("nextToOriginal"), QStringLiteral(".small"),
             QString()},
            {QStringLiteral("/srv/uploads \"new\""), QStringLiteral("outputFolder"), QString(),
             QStringLiteral("/srv/shrunk")},
        };

        auto store = makeStore();
        store->set(Settings::watchedFolders, folders);
        QCOMPARE(watchedNow(*store).value, std::optional(folders));

        waitForPreferenceWrites();
        const json file = readJson(preferenceFile());
        QCOMPARE(QString::fromStdString(file.value("quillby.KSavePathKey", "")), QStringLiteral("/keep"));
        QVERIFY(file["quillby.KWatchedFoldersKey"].is_string());
        auto later = makeStore();
        QCOMPARE(watchedNow(*later).value, std::optional(folders));

        later->set(Settings::watchedFolders, {});
        QCOMPARE(watchedNow(*later).value, std::optional(QList<WatchedFolder>()));
    }

    // What the file holds under the key, written by hand or by another version: entries
    // without a folder are left out, anything that is not a list reads as none.
    void watchedFoldersStored_data()
    {
        QTest::addColumn<QByteArray>("member"); // the JSON value under the key, or null for none
        QTest::addColumn<QStringList>("folders");
        QTest::newRow("nothing stored") << QByteArray() << QStringList();
        QTest::newRow("two folders") << asText(R"([{"folder":"/a"},{"folder":"/b","mode":"x"}])")
                                     << QStringList{"/a", "/b"};
        QTest::newRow("entries without a folder")
            << asText(R"([{"folder":""},{"mode":"outputFolder"},{"folder":7},"/c",{"folder":"/d"}])")
            << QStringList{"/d"};
        QTest::newRow("an object") << asText(R"({"folder":"/a"})") << QStringList();
        QTest::newRow("not JSON") << asText(R"([{"folder":)") << QStringList();
        QTest::newRow("not a text") << QByteArray(R"([{"folder":"/a"}])") << QStringList();
    }

    void watchedFoldersStored()
    {
        QFETCH(QByteArray, member);
        QFETCH(QStringList, folders);
        const QByteArray content = member.isNull()
            ? QByteArray(R"({"quillby.KSavePathKey":"/keep"})")
            : QByteArray(R"({"quillby.KSavePathKey":"/keep","quillby.KWatchedFoldersKey":)") + member + "}";
        seedPreferences(content);

        auto store = makeStore();
        const Outcome<QList<WatchedFolder>> read = watchedNow(*store);
        QVERIFY2(!read.failed, qPrintable(read.error));
        QStringList got;
        for (const WatchedFolder &folder : read.value.value_or(QList<WatchedFolder>()))
            got << folder.folder;
        QCOMPARE(got, folders);
        waitForPreferenceWrites();
        QCOMPARE(readFile(preferenceFile()), content);
    }

    // Where the preference file lies on Linux.
    void fileLocation_data()
    {
        QTest::addColumn<QByteArray>("dataHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_DATA_HOME") << QByteArray("data") << QStringLiteral("data/quillby/preferences.json");
        QTest::newRow("empty XDG_DATA_HOME")
            << QByteArray("") << QStringLiteral("home/.local/share/quillby/preferences.json");
        QTest::newRow("no XDG_DATA_HOME") << QByteArray() << QStringLiteral("home/.local/share/quillby/preferences.json");
    }

    void fileLocation()
    {
        QFETCH(QByteArray, dataHome);
        QFETCH(QString, expected);
        if (dataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", dataHome.isEmpty() ? QByteArray() : path(QString::fromUtf8(dataHome)).toUtf8());

        auto store = makeStore();
        store->setSavePath(QStringLiteral("/x"));
        QVERIFY(!readNow(store->getSavePath()).failed);
        waitForPreferenceWrites();
        QCOMPARE(m_preferences->filePath(), std::optional<QString>(path(expected)));
        QCOMPARE(dumpJson(readJson(path(expected))), QByteArray(R"({"quillby.KSavePathKey":"/x"})"));
    }

    // The host's Downloads lookup: the XDG user directory, else ~/Downloads.
    void downloadsLookup_data()
    {
        QTest::addColumn<QByteArray>("userDirs");
        QTest::addColumn<QString>("expected");
        QTest::newRow("default") << QByteArray() << QStringLiteral("home/Downloads");
        QTest::newRow("user-dirs.dirs")
            << QByteArray("XDG_DOWNLOAD_DIR=\"$HOME/Fetched\"\n") << QStringLiteral("home/Fetched");
    }

    void downloadsLookup()
    {
        QFETCH(QByteArray, userDirs);
        QFETCH(QString, expected);
        if (!userDirs.isNull()) {
            QVERIFY(QDir().mkpath(path(QStringLiteral("config"))));
            QVERIFY(writeFile(path(QStringLiteral("config/user-dirs.dirs")), userDirs));
        }
        const auto found = QCoro::waitFor(PathProviderUtil::provider()());
        QCOMPARE(found, std::optional<QString>(path(expected)));
        QCOMPARE(PathProviderUtil::platformDirectoryLine(), QStringLiteral("/"));
    }
};

QTEST_GUILESS_MAIN(TestSettingStore)
#include "tst_settingstore.moc"
