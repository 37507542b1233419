// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchProgress.h"
#include "CredentialStore.h"
#include "EngineChoice.h"
#include "LauncherEntry.h"
#include "OutputIndex.h"
#include "PreferenceStore.h"
#include "SettingStore.h"
#include "TestService.h"
#include "TinyImageInfoController.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString apiKey = QStringLiteral("launcher-key");

} // namespace

// A dock as Plasma's task manager and the GNOME docks are one: it listens on the session bus
// for com.canonical.Unity.LauncherEntry's Update and keeps what each said.
class Dock : public QObject
{
    Q_OBJECT
public:
    struct Update
    {
        QString app;
        QVariantMap properties;
    };
    QList<Update> updates;

public slots:
    void onUpdate(const QString &app, const QVariantMap &properties) { updates.append({app, properties}); }
};

class TestLauncherEntry : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<SettingStore> m_store;
    std::unique_ptr<TinyImageInfoController> m_controller;

private slots:
    void init()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkdir(m_dir->filePath(QStringLiteral("out"))));
        m_service = std::make_unique<TestService>();
        QVERIFY(m_service->start());
        // Slow enough for the dock to see the batch part-way.
        m_service->useTinyLikeScript(apiKey, TestService::imageLike("compressed"), "image/png", 300);
        m_store = std::make_unique<SettingStore>(
            PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("prefs.json"))),
            CredentialStore(QStringLiteral("quillby-launcher-test-%1").arg(QCoreApplication::applicationPid())),
            [] { return []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; }(); });
        m_store->setApiKey(apiKey);
        m_store->setSavePath(m_dir->filePath(QStringLiteral("out")));
        m_store->setText(Settings::engine, QStringLiteral("tinypng"));
        m_controller = std::make_unique<TinyImageInfoController>(
            *m_store, AppEnvironment::fromValues(m_service->hostPort(), TestService::caFile()));
        m_controller->setOutputIndex(std::make_shared<OutputIndex>(m_dir->filePath(QStringLiteral("outputs.sqlite"))));
        m_controller->setParallelTransfers(1);
    }

    void cleanup()
    {
        m_controller.reset();
        m_store.reset();
        m_service.reset();
        m_dir.reset();
    }

    // A batch of six on the dock: its progress bar and the count of files left while it runs,
    // in the app's desktop entry's name, both gone once it ends; the window's batch line says
    // the same.
    void batchOnTheDock()
    {
        // The dock on a connection of its own, so the signal crosses the bus.
        QDBusConnection dockBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("dock"));
        QVERIFY(dockBus.isConnected());
        const auto done = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("dock")); });
        Dock dock;
        // From this program alone: the other tests on the bus run batches of their own.
        QVERIFY(dockBus.connect(QDBusConnection::sessionBus().baseService(), QString(),
                                QStringLiteral("com.canonical.Unity.LauncherEntry"),
                                QStringLiteral("Update"), &dock, SLOT(onUpdate(QString, QVariantMap))));

        BatchProgress progress(*m_controller);
        LauncherEntry entry(progress, QDBusConnection::sessionBus());
        QStringList files;
        for (int i = 1; i <= 6; ++i) {
            const QString file = m_dir->filePath(QStringLiteral("p%1.png").arg(i));
            QFile out(file);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(QByteArray(2000 + i, char(i)));
            files << file;
        }
        QStringList lines;
        connect(&progress, &BatchProgress::changed, this, [&] { lines << progress.text(); });
        m_controller->refreshWithFileList(files);
        QTRY_COMPARE_WITH_TIMEOUT(m_controller->runningTasks(), 0, 30000);
        QTRY_VERIFY(!dock.updates.isEmpty() && !dock.updates.last().properties.value("progress-visible").toBool());

        // While running: the app's entry, its progress climbing from 0 to below 1, the count
        // falling from 6, each the rest of the other.
        QVERIFY2(dock.updates.size() >= 3, qPrintable(QString::number(dock.updates.size())));
        double lastProgress = -1;
        qint64 lastCount = 7;
        for (qsizetype i = 0; i + 1 < dock.updates.size(); ++i) {
            const Dock::Update &update = dock.updates[i];
            QCOMPARE(update.app, QStringLiteral("application://io.github.quillby.Quillby.desktop"));
            QVERIFY(update.properties.value("progress-visible").toBool());
            QVERIFY(update.properties.value("count-visible").toBool());
            const double fraction = update.properties.value("progress").toDouble();
            const qint64 count = update.properties.value("count").toLongLong();
            QVERIFY2(fraction >= lastProgress && fraction < 1.0, qPrintable(QString::number(fraction)));
            QVERIFY2(count <= lastCount && count >= 1, qPrintable(QString::number(count)));
            QCOMPARE(qRound(fraction * 6 + count), 6);
            lastProgress = fraction;
            lastCount = count;
        }
        QCOMPARE(dock.updates.first().properties.value("count").toLongLong(), 6);
        QVERIFY(lastProgress > 0);
        // Then gone: no bar and no badge.
        const QVariantMap last = dock.updates.last().properties;
        QVERIFY(!last.value("progress-visible").toBool());
        QVERIFY(!last.value("count-visible").toBool());

        // The window's line: "0 of 6" first, then a count with the time left, then nothing.
        QCOMPARE(lines.first(), QStringLiteral("0 of 6"));
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^[1-5] of 6 · \\d+:\\d\\d left$"))).size() >= 1,
                 qPrintable(lines.join(QStringLiteral(" | "))));
        QCOMPARE(lines.last(), QString());
    }
};

QTEST_GUILESS_MAIN(TestLauncherEntry)
#include "tst_launcher_entry.moc"
