// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppEnvironment.h"
#include "CredentialStore.h"
#include "FileChoosers.h"
#include "HomeFlow.h"
#include "PreferenceStore.h"
#include "QmlTaskController.h"
#include "SettingStore.h"
#include "Settings.h"
#include "SettingsBridge.h"
#include "TestService.h"
#include "Toaster.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <algorithm>
#include <memory>

namespace {

const QString goodKey = QStringLiteral("key the service takes");

// The home page's side of the flow over a settings store of its own: what it was asked to show,
// and every toast.
struct Page
{
    SettingStore &store;
    QmlTaskController controller;
    SettingsBridge settings{store};
    FileChoosers choosers{QDBusConnection::sessionBus()};
    HomeFlow flow;
    QSignalSpy toasts{&Toaster::instance(), &Toaster::toastRequested};
    QSignalSpy sheet{&flow, &HomeFlow::sheetRequested};
    QSignalSpy sheetClose{&flow, &HomeFlow::sheetCloseRequested};
    QSignalSpy chooser{&flow, &HomeFlow::chooserRequested};

    Page(SettingStore &store, const AppEnvironment &environment)
        : store(store)
        , controller(store, environment)
    {
        flow.setController(&controller);
        flow.setSettings(&settings);
        flow.setChoosers(&choosers);
        settings.load();
    }
    QStringList toastTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &arguments : toasts)
            texts << arguments.at(0).toString();
        return texts;
    }
    QList<HomeFlow::Chooser> chooserKinds() const
    {
        QList<HomeFlow::Chooser> kinds;
        for (const QList<QVariant> &arguments : chooser)
            kinds << arguments.at(0).value<HomeFlow::Chooser>();
        return kinds;
    }
};

} // namespace

// The home page's flows without the page: the checks before files are added, files that wait
// for a key, the choosers' answers and the toasts, against the real settings store (a preference
// file in a private folder, the session's Secret Service under an entry of this test's own) and
// the local HTTPS service, which checks keys.
class TestHomeFlow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<SettingStore> m_store;
    QString m_keyring;
    int m_serial = 0;

    std::unique_ptr<Page> openPage()
    {
        return std::make_unique<Page>(*m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
    }
    QString picture(const QString &name) const
    {
        const QString path = m_dir->filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(TestService::imageLike("a picture"));
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        // Before the process-wide environment is first read: the sheet's key check goes there.
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(QStringLiteral("data"))));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        m_service->useTinyLikeScript(goodKey, TestService::imageLike("compressed"));
        // As the real service: a key check (an empty upload) is answered 400 for a key it takes.
        m_service->setRefusesNonImages(true);
        qputenv("QUILLBY_API_HOST", m_service->hostPort().toUtf8());
        qputenv("QUILLBY_EXTRA_CA_CERTS", TestService::caFile().toUtf8());
    }

    // Each test on a store of its own: a fresh preference file (no output folder, no default
    // one) and its own entry in the session's Secret Service (no key).
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_keyring = QStringLiteral("quillby-home-flow-test-%1-%2").arg(QCoreApplication::applicationPid()).arg(++m_serial);
        m_store = std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("prefs.json"))), CredentialStore(m_keyring),
            [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
    }

    void cleanup()
    {
        QCoro::waitFor(CredentialStore(m_keyring).remove(Settings::apiKey.key()));
        m_store.reset();
    }

    // Before a flow opens its chooser: a key (or "This computer"), then an output folder. A
    // missing one opens the sheet with a toast saying which; what came without a key waits.
    void checksBeforeFiles_data()
    {
        QTest::addColumn<bool>("keyStored");
        QTest::addColumn<bool>("thisComputer");
        QTest::addColumn<bool>("folderStored");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<bool>("waits");
        const QString key = QStringLiteral("Please enter your TinyPNG Apikey");
        const QString folder = QStringLiteral("Please choose your output path");
        QTest::newRow("no key") << false << false << true << key << true;
        QTest::newRow("no key, no folder: the key first") << false << false << false << key << true;
        QTest::newRow("no folder") << true << false << false << folder << false;
        QTest::newRow("this computer, no folder") << false << true << false << folder << false;
        QTest::newRow("a key and a folder") << true << false << true << QString() << false;
        QTest::newRow("this computer and a folder") << false << true << true << QString() << false;
    }

    void checksBeforeFiles()
    {
        QFETCH(bool, keyStored);
        QFETCH(bool, thisComputer);
        QFETCH(bool, folderStored);
        QFETCH(QString, toast);
        QFETCH(bool, waits);
        if (keyStored)
            m_store->setApiKey(QStringLiteral("any stored key"));
        if (thisComputer)
            m_store->set(Settings::engine, EngineChoice::Choice::Local);
        if (folderStored)
            m_store->setSavePath(m_dir->filePath(QStringLiteral("out")));
        const auto page = openPage();
        page->flow.pickFiles();
        page->flow.pickFolder();
        page->flow.pickWatchedFolder();
        if (toast.isEmpty()) {
            // Each flow its own chooser; each check is its own wait on the store, so they may
            // answer in any order.
            QTRY_COMPARE(page->chooser.count(), 3);
            QList<HomeFlow::Chooser> kinds = page->chooserKinds();
            std::sort(kinds.begin(), kinds.end());
            QCOMPARE(kinds, (QList<HomeFlow::Chooser>{HomeFlow::Files, HomeFlow::Folder, HomeFlow::WatchedFolder}));
            QCOMPARE(page->sheet.count(), 0);
        } else {
            QTRY_COMPARE(page->toastTexts(), QStringList(3, toast));
            QCOMPARE(page->sheet.count(), 3);
            QTest::qWait(100);
            QCOMPARE(page->chooser.count(), 0);
        }
        QCOMPARE(page->toasts.count(), toast.isEmpty() ? 0 : 3);
        QCOMPARE(page->flow.filesWaiting(), waits);
    }

    // What came with no key waits while the sheet is open, until a key the service takes is
    // stored or this computer is chosen; then each goes on, once. A refused key lets none go.
    void waitingFilesGo_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("go");
        QTest::newRow("a key the service takes") << "key" << true;
        QTest::newRow("a key the service refuses") << "refused key" << false;
        QTest::newRow("this computer chosen in its row") << "engine" << true;
        QTest::newRow("Compress on this computer") << "compress here" << true;
    }

    void waitingFilesGo()
    {
        QFETCH(QString, way);
        QFETCH(bool, go);
        m_store->setSavePath(m_dir->filePath(QStringLiteral("out")));
        const auto page = openPage();
        QSignalSpy waiting(&page->flow, &HomeFlow::filesWaitingChanged);
        page->flow.pickFiles();
        page->flow.addPaths({QUrl::fromLocalFile(picture(QStringLiteral("dropped.png")))});
        QTRY_COMPARE(page->sheet.count(), 2);
        QCOMPARE(page->toastTexts(), QStringList(2, QStringLiteral("Please enter your TinyPNG Apikey")));
        QVERIFY(page->flow.filesWaiting());
        QCOMPARE(waiting.count(), 1);

        page->toasts.clear();

        if (way == QLatin1String("key") || way == QLatin1String("refused key")) {
            page->settings.set(Settings::apiKey.name(), way == QLatin1String("key") ? goodKey : QStringLiteral("refused"));
            QTRY_VERIFY_WITH_TIMEOUT(page->settings.keyCheck() != SettingsBridge::KeyChecking
                                         && page->settings.keyCheck() != SettingsBridge::KeyNotChecked, 10000);
            QCOMPARE(page->settings.keyCheck(), go ? SettingsBridge::KeyValid : SettingsBridge::KeyRefused);
        } else if (way == QLatin1String("engine")) {
            QVERIFY(page->settings.set(Settings::engine.name(), QStringLiteral("local")));
        } else {
            page->flow.compressHere();
            QCOMPARE(page->sheetClose.count(), 1);
            QTRY_COMPARE(QCoro::waitFor((*m_store).value(Settings::engine)), EngineChoice::Choice::Local);
        }

        if (go) {
            QTRY_COMPARE(page->chooserKinds(), QList<HomeFlow::Chooser>{HomeFlow::Files});
            QTRY_COMPARE(page->controller.taskCount(), 1);
            QVERIFY(!page->flow.filesWaiting());
            QCOMPARE(waiting.count(), 2);
            // Once only: closing the sheet now says nothing.
            page->flow.sheetClosed();
            QTRY_COMPARE_WITH_TIMEOUT(page->controller.runningTasks(), 0, 20000);
        } else {
            QTest::qWait(300);
            QCOMPARE(page->chooser.count(), 0);
            QCOMPARE(page->controller.taskCount(), 0);
            QVERIFY(page->flow.filesWaiting());
        }
        QCOMPARE(page->toasts.count(), 0);
        QCOMPARE(page->sheet.count(), 2);
    }

    // The sheet closed with neither a key nor this computer: files given wait on (a toast says
    // so) and go once this computer is chosen; a chooser asked for is let go, no file having
    // been chosen, and does not open later.
    void sheetClosedWithNeither_data()
    {
        QTest::addColumn<bool>("chooser");
        QTest::addColumn<bool>("files");
        QTest::newRow("a chooser asked for") << true << false;
        QTest::newRow("files given") << false << true;
        QTest::newRow("both") << true << true;
    }

    void sheetClosedWithNeither()
    {
        QFETCH(bool, chooser);
        QFETCH(bool, files);
        m_store->setSavePath(m_dir->filePath(QStringLiteral("out")));
        const auto page = openPage();
        if (chooser)
            page->flow.pickFiles();
        if (files)
            page->flow.addPaths({QUrl::fromLocalFile(picture(QStringLiteral("dropped.png")))});
        QTRY_VERIFY(page->flow.filesWaiting());
        QTRY_COMPARE(page->sheet.count(), int(chooser) + int(files));
        page->toasts.clear();

        page->flow.sheetClosed();
        QCOMPARE(page->flow.filesWaiting(), files);
        QCOMPARE(page->toastTexts(), files ? QStringList{QStringLiteral(
            "Your files are waiting: enter an API key or choose \"Compress on this computer\" in the settings")} : QStringList());

        QVERIFY(page->settings.set(Settings::engine.name(), QStringLiteral("local")));
        if (files)
            QTRY_COMPARE(page->controller.taskCount(), 1);
        else
            QTest::qWait(300);
        QCOMPARE(page->controller.taskCount(), int(files));
        QCOMPARE(page->chooser.count(), 0);
        QVERIFY(!page->flow.filesWaiting());
        QTRY_COMPARE_WITH_TIMEOUT(page->controller.runningTasks(), 0, 20000);
    }

    // The choosers' answers: picked files are filtered by their endings, a cancelled chooser of
    // files or folders says so (a cancelled watch says nothing), a folder that cannot be
    // watched says why.
    void choosersAnswered_data()
    {
        QTest::addColumn<HomeFlow::Chooser>("chooser");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QStringList>("toasts");
        QTest::addColumn<int>("tasks");
        QTest::newRow("files cancelled") << HomeFlow::Files << false << QList<QUrl>() << QStringList{"Cancel Pick files"} << 0;
        QTest::newRow("folder cancelled") << HomeFlow::Folder << false << QList<QUrl>() << QStringList{"Cancel Pick folder"} << 0;
        QTest::newRow("watch cancelled") << HomeFlow::WatchedFolder << false << QList<QUrl>() << QStringList() << 0;
        QTest::newRow("files chosen") << HomeFlow::Files << true
                                      << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/nowhere/a.PNG")),
                                                     QUrl::fromLocalFile(QStringLiteral("/nowhere/notes.txt"))}
                                      << QStringList{"invalid image file"} << 1;
        QTest::newRow("a folder not on this computer") << HomeFlow::WatchedFolder << true
                                                       << QList<QUrl>{QUrl(QStringLiteral("sftp://host/pictures"))}
                                                       << QStringList{"Only local folders can be watched"} << 0;
    }

    void choosersAnswered()
    {
        QFETCH(HomeFlow::Chooser, chooser);
        QFETCH(bool, accepted);
        QFETCH(QList<QUrl>, urls);
        QFETCH(QStringList, toasts);
        QFETCH(int, tasks);
        m_store->setApiKey(QStringLiteral("any stored key"));
        m_store->setSavePath(m_dir->filePath(QStringLiteral("out")));
        const auto page = openPage();
        if (accepted)
            page->flow.chosen(chooser, urls);
        else
            page->flow.cancelled(chooser);
        QTRY_COMPARE(page->toastTexts(), toasts);
        QCOMPARE(page->controller.taskCount(), tasks);
        page->controller.stop();
        QTRY_COMPARE_WITH_TIMEOUT(page->controller.runningTasks(), 0, 20000);
    }

    // Automatic moved the rest of a batch to this computer: the toast says why.
    void engineSwitchSaysWhy_data()
    {
        QTest::addColumn<ServiceFailure::Kind>("kind");
        QTest::addColumn<QString>("toast");
        QTest::newRow("month used up") << ServiceFailure::Kind::MonthlyLimit
                                       << "Monthly limit reached: the rest is compressed on this computer";
        QTest::newRow("service unreachable") << ServiceFailure::Kind::Network
                                             << "TinyPNG cannot be reached: the rest is compressed on this computer";
    }

    void engineSwitchSaysWhy()
    {
        QFETCH(ServiceFailure::Kind, kind);
        QFETCH(QString, toast);
        const auto page = openPage();
        emit page->controller.engineSwitched(kind);
        QCOMPARE(page->toastTexts(), QStringList{toast});
        QCOMPARE(page->sheet.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestHomeFlow)
#include "tst_home_flow.moc"
