// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "OutputOptions.h"
#include "ParallelTransfers.h"
#include "SettingStore.h"
#include "SettingsBridge.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

// The settings as the views bind to them, against the real stores: the preference file in a
// private data folder and the session's Secret Service.
class TestSettingsBridge : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString preferenceFile() const { return m_home.filePath(QStringLiteral("data/quillby/preferences.json")); }

    template<typename T>
    static T waited(QCoro::Task<T> task)
    {
        return QCoro::waitFor(std::move(task));
    }
    static std::optional<QString> storedText(const Setting &setting)
    {
        return waited(SettingStore::instance().storedText(setting));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Before the process-wide store first locates its file.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
    }

    // The session's keyring is shared with the other tests: no key is left behind.
    void cleanupTestCase()
    {
        QCoro::waitFor(CredentialStore().remove(QString::fromLatin1(CredentialStore::ApiKeyEntry)));
    }

    // One property per declared user setting, named as the setting, and none for what the
    // app keeps for itself.
    void onePropertyPerSetting()
    {
        SettingsBridge bridge;
        for (const Setting *setting : Setting::all())
            QCOMPARE(bridge.contains(setting->name()), setting->isUserSetting());
        QCOMPARE(bridge.value(QStringLiteral("quality")).toString(), QStringLiteral("balanced"));
        QCOMPARE(bridge.value(QStringLiteral("maxSize")).toString(), QString());
    }

    // A fresh bridge shows the defaults until it has read the store, then what is stored.
    void loadsWhatIsStored()
    {
        SettingStore &store = SettingStore::instance();
        store.setSavePath(QStringLiteral("/stored/out"));
        store.setText(Settings::outputMode, QStringLiteral("nextToOriginal"));
        store.setText(Settings::outputSuffix, QStringLiteral("-small"));
        store.set(Settings::parallelTransfers, 5);
        store.setText(Settings::quality, QStringLiteral("73"));
        store.setApiKey(QStringLiteral("stored key"));

        SettingsBridge bridge;
        QVERIFY(!bridge.loaded());
        QCOMPARE(bridge.value(QStringLiteral("outputMode")).toString(), QStringLiteral("outputFolder"));
        QCOMPARE(bridge.value(QStringLiteral("outputSuffix")).toString(), QStringLiteral(".min"));
        QCOMPARE(bridge.value(QStringLiteral("parallelTransfers")).toInt(), ParallelTransfers::Automatic);
        QSignalSpy loaded(&bridge, &SettingsBridge::loadedChanged);
        QSignalSpy shown(&bridge, &SettingsBridge::shownChanged);
        bridge.load();
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(shown.count(), 6);
        QCOMPARE(bridge.value(QStringLiteral("savePath")).toString(), QStringLiteral("/stored/out"));
        QCOMPARE(bridge.value(QStringLiteral("outputMode")).toString(), QStringLiteral("nextToOriginal"));
        QCOMPARE(bridge.value(QStringLiteral("outputSuffix")).toString(), QStringLiteral("-small"));
        QCOMPARE(bridge.value(QStringLiteral("parallelTransfers")).toInt(), 5);
        QCOMPARE(bridge.value(QStringLiteral("quality")).toString(), QStringLiteral("73"));
        QCOMPARE(bridge.value(QStringLiteral("apiKey")).toString(), QStringLiteral("stored key"));
        bridge.load(); // once only
        QCOMPARE(loaded.count(), 1);
    }

    // What the user sets while the store is still being read stays; the store gets it too.
    void editBeforeTheLoadAnswers()
    {
        SettingStore::instance().setSavePath(QStringLiteral("/stored/out"));
        SettingsBridge bridge;
        bridge.load();
        QVERIFY(bridge.set(QStringLiteral("savePath"), QStringLiteral("/chosen/meanwhile")));
        QVERIFY(bridge.set(QStringLiteral("parallelTransfers"), 12));
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(bridge.value(QStringLiteral("savePath")).toString(), QStringLiteral("/chosen/meanwhile"));
        QCOMPARE(bridge.value(QStringLiteral("parallelTransfers")).toInt(), 12);
        QCOMPARE(waited(SettingStore::instance().getSavePath()), std::optional<QString>(QStringLiteral("/chosen/meanwhile")));
        QCOMPARE(waited(SettingStore::instance().stored(Settings::parallelTransfers)), std::optional<int>(12));
    }

    // A choice is read with the others; one this version does not know shows the default.
    // A change is stored under the setting's key at once, and told.
    void choiceRead_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("dark") << "appearance" << "dark" << "dark" << "light";
        QTest::newRow("light") << "appearance" << "light" << "light" << "dark";
        QTest::newRow("unknown appearance") << "appearance" << "sepia" << "system" << "dark";
        QTest::newRow("engine") << "engine" << "local" << "local" << "tinypng";
        QTest::newRow("quality level") << "quality" << "35" << "35" << "lossless";
        QTest::newRow("quality out of range") << "quality" << "101" << "balanced" << "smallest";
        QTest::newRow("size limit") << "maxSize" << "500k" << "500 KB" << "2 MB";
        QTest::newRow("size limit unreadable") << "maxSize" << "a lot" << "" << "1536 KB";
    }

    void choiceRead()
    {
        QFETCH(QString, name);
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        QFETCH(QString, chosen);
        const Setting &setting = *Setting::find(name);
        SettingStore::instance().setText(setting, stored);
        SettingsBridge bridge;
        bridge.load();
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(bridge.value(name).toString(), shown);

        QSignalSpy changed(&bridge, &SettingsBridge::shownChanged);
        QVERIFY(bridge.set(name, chosen));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(bridge.value(name).toString(), chosen);
        QCOMPARE(storedText(setting), std::optional<QString>(chosen));
    }

    // Values a setting cannot take are not taken, nor stored.
    void refusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("before");
        QTest::addColumn<QVariant>("refused");
        QTest::newRow("unknown mode") << "outputMode" << QVariant("keepSubfolders") << QVariant("sideways");
        QTest::newRow("suffix with a slash") << "outputSuffix" << QVariant(".before") << QVariant("../elsewhere");
        QTest::newRow("suffix with a backslash") << "outputSuffix" << QVariant(".before") << QVariant("a\\b");
        QTest::newRow("empty suffix") << "outputSuffix" << QVariant(".before") << QVariant("");
        QTest::newRow("count above the range") << "parallelTransfers" << QVariant(4) << QVariant(33);
        QTest::newRow("count below it") << "parallelTransfers" << QVariant(4) << QVariant(-1);
        QTest::newRow("quality word") << "quality" << QVariant("high") << QVariant("best");
        QTest::newRow("quality zero") << "quality" << QVariant("high") << QVariant("0");
        QTest::newRow("size without a number") << "maxSize" << QVariant("2 MB") << QVariant("MB");
        QTest::newRow("background") << "background" << QVariant("#000") << QVariant("red");
        QTest::newRow("convert") << "convert" << QVariant("webp") << QVariant("gif");
        QTest::newRow("resize with one side") << "resize" << QVariant("fit:10x20") << QVariant("cover:300");
        QTest::newRow("metadata") << "preserve" << QVariant("creation") << QVariant("creation,gps");
    }

    void refusesWhatCannotBeStored()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, before);
        QFETCH(QVariant, refused);
        const Setting &setting = *Setting::find(name);
        SettingsBridge bridge;
        QVERIFY(bridge.set(name, before));
        QVERIFY(!bridge.set(name, refused));
        QCOMPARE(bridge.value(name), before);
        QCOMPARE(storedText(setting), setting.fromVariant(before));
    }

    // The service's options: what is taken is stored in the preference file's forms, and the
    // core reads them back as the options it sends.
    void serviceOptions()
    {
        SettingsBridge bridge;
        QVERIFY(bridge.set(QStringLiteral("convert"), QStringLiteral("jpeg")));
        QVERIFY(bridge.set(QStringLiteral("background"), QStringLiteral("#000")));
        QVERIFY(bridge.set(QStringLiteral("resize"), QStringLiteral("scale:x600")));
        QVERIFY(bridge.set(QStringLiteral("preserve"), QStringLiteral("location,creation")));
        QVERIFY(bridge.set(QStringLiteral("maxSize"), QStringLiteral("1.5M")));
        QCOMPARE(storedText(Settings::preserve), std::optional<QString>(QStringLiteral("creation,location")));
        QCOMPARE(storedText(Settings::maxSize), std::optional<QString>(QStringLiteral("1536 KB")));
        const OutputOptions options = waited(OutputOptions::stored(SettingStore::instance()));
        QCOMPARE(options.convert, OutputOptions::Convert::Jpeg);
        QCOMPARE(options.background, QStringLiteral("#000"));
        QCOMPARE(options.resizeText(), QStringLiteral("scale:x600"));
        QCOMPARE(options.preserveText(), QStringLiteral("creation,location"));
        QCOMPARE(options.maxSize, qint64(1536) * 1024);
    }

    // A write that cannot reach the disk is told, and the value stays for the session.
    void failedWriteIsTold()
    {
        SettingsBridge bridge;
        QSignalSpy failed(&bridge, &SettingsBridge::writeFailed);
        // Something that cannot be replaced by a file now stands where the file goes.
        // (A write of the tests before may still land first: then it takes another try.)
        for (int attempt = 0; attempt < 100 && !QFileInfo(preferenceFile()).isDir(); ++attempt) {
            QFile::remove(preferenceFile());
            QDir().mkpath(preferenceFile());
            QTest::qWait(20);
        }
        QVERIFY(QFileInfo(preferenceFile()).isDir());
        QVERIFY(bridge.set(QStringLiteral("outputSuffix"), QStringLiteral(".unsaved")));
        QTRY_VERIFY(failed.count() >= 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(bridge.value(QStringLiteral("outputSuffix")).toString(), QStringLiteral(".unsaved"));
        QCOMPARE(storedText(Settings::outputSuffix), std::optional<QString>(QStringLiteral(".unsaved")));
        QVERIFY(QDir(preferenceFile()).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestSettingsBridge)
#include "tst_settings_bridge.moc"
