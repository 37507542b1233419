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

    // A fresh bridge shows the defaults until it has read the store, then what is stored.
    void loadsWhatIsStored()
    {
        SettingStore &store = SettingStore::instance();
        store.setSavePath(QStringLiteral("/stored/out"));
        store.setOutputMode(QStringLiteral("nextToOriginal"));
        store.setOutputSuffix(QStringLiteral("-small"));
        store.setParallelTransfers(5);
        store.setApiKey(QStringLiteral("stored key"));

        SettingsBridge bridge;
        QVERIFY(!bridge.loaded());
        QCOMPARE(bridge.outputMode(), QStringLiteral("outputFolder"));
        QCOMPARE(bridge.outputSuffix(), QStringLiteral(".min"));
        QCOMPARE(bridge.parallelTransfers(), ParallelTransfers::Automatic);
        QSignalSpy loaded(&bridge, &SettingsBridge::loadedChanged);
        QSignalSpy savePath(&bridge, &SettingsBridge::savePathChanged);
        bridge.load();
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(loaded.count(), 1);
        QCOMPARE(savePath.count(), 1);
        QCOMPARE(bridge.savePath(), QStringLiteral("/stored/out"));
        QCOMPARE(bridge.outputMode(), QStringLiteral("nextToOriginal"));
        QCOMPARE(bridge.outputSuffix(), QStringLiteral("-small"));
        QCOMPARE(bridge.parallelTransfers(), 5);
        QCOMPARE(bridge.apiKey(), QStringLiteral("stored key"));
        bridge.load(); // once only
        QCOMPARE(loaded.count(), 1);
    }

    // What the user sets while the store is still being read stays; the store gets it too.
    void editBeforeTheLoadAnswers()
    {
        SettingStore::instance().setSavePath(QStringLiteral("/stored/out"));
        SettingsBridge bridge;
        bridge.load();
        bridge.setSavePath(QStringLiteral("/chosen/meanwhile"));
        bridge.setParallelTransfers(40); // clamped
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(bridge.savePath(), QStringLiteral("/chosen/meanwhile"));
        QCOMPARE(bridge.parallelTransfers(), 32);
        QCOMPARE(waited(SettingStore::instance().getSavePath()), std::optional<QString>(QStringLiteral("/chosen/meanwhile")));
        QCOMPARE(waited(SettingStore::instance().getParallelTransfers()), std::optional<int>(32));
    }

    // The appearance is read with the others; one this version does not know shows as "system".
    // A change is stored under its own key at once.
    void appearance_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dark") << "dark" << "dark";
        QTest::newRow("light") << "light" << "light";
        QTest::newRow("unknown") << "sepia" << "system";
    }

    void appearance()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        const QString key = QString::fromLatin1(SettingsBridge::AppearanceKey);
        SettingStore::instance().setPreference(key, stored);
        SettingsBridge bridge;
        QCOMPARE(bridge.appearance(), QStringLiteral("system"));
        bridge.load();
        QTRY_VERIFY(bridge.loaded());
        QCOMPARE(bridge.appearance(), shown);

        const QString other = shown == QLatin1String("dark") ? QStringLiteral("light") : QStringLiteral("dark");
        QSignalSpy changed(&bridge, &SettingsBridge::appearanceChanged);
        bridge.setAppearance(other);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(waited(SettingStore::instance().getPreference(key)), std::optional<QString>(other));
    }

    // Values a setting cannot take are not taken, nor stored.
    void refusesWhatCannotBeStored_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("unknown mode") << "sideways" << ".ok";
        QTest::newRow("suffix with a slash") << "replaceOriginals" << "../elsewhere";
        QTest::newRow("suffix with a backslash") << "keepSubfolders" << "a\\b";
    }

    void refusesWhatCannotBeStored()
    {
        QFETCH(QString, mode);
        QFETCH(QString, suffix);
        SettingsBridge bridge;
        bridge.setOutputMode(QStringLiteral("outputFolder"));
        bridge.setOutputSuffix(QStringLiteral(".before"));
        bridge.setOutputMode(mode);
        bridge.setOutputSuffix(suffix);
        const bool modeKnown = mode != QLatin1String("sideways");
        const bool suffixSafe = !suffix.contains(QLatin1Char('/')) && !suffix.contains(QLatin1Char('\\'));
        QCOMPARE(bridge.outputMode(), modeKnown ? mode : QStringLiteral("outputFolder"));
        QCOMPARE(bridge.outputSuffix(), suffixSafe ? suffix : QStringLiteral(".before"));
        QCOMPARE(waited(SettingStore::instance().getOutputMode()), std::optional<QString>(bridge.outputMode()));
        QCOMPARE(waited(SettingStore::instance().getOutputSuffix()), std::optional<QString>(bridge.outputSuffix()));
    }

    // The service's options: what is taken is stored in the preference file's forms, what the
    // service would refuse is not taken.
    void serviceOptions_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("stored"); // null: refused, the one before stays
        QTest::newRow("off") << "off" << 0 << 0 << "off";
        QTest::newRow("scale by width") << "scale" << 800 << 0 << "scale:800";
        QTest::newRow("scale by height") << "scale" << 0 << 600 << "scale:x600";
        QTest::newRow("scale with both") << "scale" << 800 << 600 << QString();
        QTest::newRow("fit") << "fit" << 300 << 200 << "fit:300x200";
        QTest::newRow("cover with one side") << "cover" << 300 << 0 << QString();
        QTest::newRow("thumb") << "thumb" << 64 << 64 << "thumb:64x64";
        QTest::newRow("unknown method") << "stretch" << 10 << 10 << QString();
    }

    void serviceOptions()
    {
        QFETCH(QString, method);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, stored);
        SettingsBridge bridge;
        QVERIFY(bridge.setResize(QStringLiteral("fit"), 10, 20));
        QCOMPARE(bridge.setResize(method, width, height), !stored.isNull());
        const QString expected = stored.isNull() ? QStringLiteral("fit:10x20") : stored;
        QCOMPARE(waited(SettingStore::instance().getPreference(QStringLiteral("KResizeKey"))),
                 std::optional<QString>(expected));
        QCOMPARE(bridge.resizeMethod(), expected.section(QLatin1Char(':'), 0, 0));

        bridge.setConvert(QStringLiteral("jpeg"));
        bridge.setConvert(QStringLiteral("gif")); // not a choice
        bridge.setBackground(QStringLiteral("#000"));
        bridge.setBackground(QStringLiteral("red")); // not one the service takes
        bridge.setPreserveCreation(true);
        bridge.setPreserveLocation(true);
        bridge.setPreserveLocation(false);
        QCOMPARE(bridge.convert(), QStringLiteral("jpeg"));
        QCOMPARE(bridge.background(), QStringLiteral("#000"));
        const OutputOptions options = waited(OutputOptions::stored(SettingStore::instance()));
        QCOMPARE(options.convert, OutputOptions::Convert::Jpeg);
        QCOMPARE(options.background, QStringLiteral("#000"));
        QCOMPARE(options.preserveText(), QStringLiteral("creation"));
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
        bridge.setOutputSuffix(QStringLiteral(".unsaved"));
        QTRY_VERIFY(failed.count() >= 1);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(bridge.outputSuffix(), QStringLiteral(".unsaved"));
        QCOMPARE(waited(SettingStore::instance().getOutputSuffix()), std::optional<QString>(QStringLiteral(".unsaved")));
        QVERIFY(QDir(preferenceFile()).removeRecursively());
    }
};

QTEST_GUILESS_MAIN(TestSettingsBridge)
#include "tst_settings_bridge.moc"
