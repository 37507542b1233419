// SPDX-License-Identifier: GPL-3.0-or-later
#include "BatchNotifier.h"
#include "HostActions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusContext>
#include <QDBusMessage>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.Notifications");
const QString objectPath = QStringLiteral("/org/freedesktop/Notifications");
// Expected in two places of a Notify call: as the icon and as the desktop-entry hint.
const QString appId = QStringLiteral("io.github.quillby.Quillby");

// The counts go in the order succeeded, skipped, failed, cancelled, so batch(0, 3, 9, 0) is three
// skipped and nine failed. The sizes can be left out where nothing was compressed.
BatchSummary batch(int succeeded, int skipped, int failed, int cancelled, qint64 bytesIn = 0, qint64 bytesOut = 0)
{
    BatchSummary summary;
    summary.succeeded = succeeded;
    summary.skipped = skipped;
    summary.failed = failed;
    summary.cancelled = cancelled;
    summary.bytesIn = bytesIn;
    summary.bytesOut = bytesOut;
    return summary;
}

constexpr qint64 MiB = 1024 * 1024;

} // namespace

// A notification server as the desktop runs one: it records each Notify and hands out ids.
class StandInNotifications : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // One received Notify: its arguments, and the signature the message had on the bus. The
    // signature is kept because the converted C++ values no longer show which D-Bus types were
    // sent.
    struct Call
    {
        QString signature;
        QString appName;
        uint replacesId = 0;
        QString icon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
    };
    QList<Call> calls;

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &icon, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int expireTimeout)
    {
        // message() comes from QDBusContext and is valid just while a call from the bus is being
        // handled, so the signature has to be read here.
        calls.append({message().signature(), appName, replacesId, icon, summary, body, actions, hints, expireTimeout});
        // Ids count up and are not reset between tests, so two notifications in one test get
        // different ids. They start above 0, which batchFinished returns for "nothing shown".
        return m_nextId++;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    // Qt D-Bus sends non-const reference parameters as further output values, so the reply carries
    // four strings, the returned name first.
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion)
    {
        vendor = QStringLiteral("quillby tests");
        version = QStringLiteral("1");
        specVersion = QStringLiteral("1.2");
        return QStringLiteral("stand-in");
    }

private:
    uint m_nextId = 7;
};

// dbus-monitor on the session bus: it sees a Notify call even to a name that nobody owns,
// which no stand-in could record.
class BusMonitor
{
public:
    BusMonitor()
    {
        // Two match rules: calls on the notification interface, which sawNotify looks for, and the
        // test's own marker signals, which tell how far the output has got.
        m_process.start(QStringLiteral("dbus-monitor"),
                        {QStringLiteral("--session"), QStringLiteral("--monitor"),
                         QStringLiteral("type='method_call',interface='org.freedesktop.Notifications'"),
                         QStringLiteral("type='signal',interface='io.github.quillby.Test'")});
    }
    // dbus-monitor does not end by itself. Waiting after the kill matters, as destroying a
    // QProcess that still runs prints a warning, and init() makes warnings fail the test.
    ~BusMonitor()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool started() { return m_process.waitForStarted(); }

    // Sends a marker on the notifier's connection and tells whether the monitor has shown it.
    // The bus keeps one connection's messages in order, so anything the notifier sent before
    // is in the output once the marker is.
    bool markerSeen(const QString &marker)
    {
        // Each call sends the marker again. One sent before dbus-monitor is listening is lost, so
        // callers repeat this with QTRY_VERIFY until a marker comes through.
        QDBusConnection::sessionBus().send(
            QDBusMessage::createSignal(QStringLiteral("/"), QStringLiteral("io.github.quillby.Test"), marker));
        // Output is collected across calls because a read can stop in the middle of a line.
        m_output += QString::fromUtf8(m_process.readAllStandardOutput());
        return m_output.contains(QStringLiteral("member=") + marker);
    }

    // A false answer means something just after markerSeen has returned true for a marker sent
    // later than the notifier's work; before that, the output may simply not have arrived.
    bool sawNotify() const { return m_output.contains(QStringLiteral("member=Notify")); }

private:
    QProcess m_process;
    QString m_output;
};

class TestBatchNotifier : public QObject
{
    Q_OBJECT
private:
    // The stand-in has its own connection, so that its traffic crosses the bus as a real
    // server's would, instead of Qt's in-process shortcut for a service on the same connection.
    QDBusConnection m_serviceBus{QString()};
    StandInNotifications m_service;

    // The connection decides who the sender is: m_serviceBus owns the notification name, any other
    // connection is a stranger using the same path and interface.
    void emitFromService(const QDBusConnection &bus, const char *name, const QVariantList &arguments)
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, QString::fromLatin1(name));
        signal.setArguments(arguments);
        QVERIFY(bus.send(signal));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        // Keeps a simulated click from opening a real folder on the desktop; actions() watches the
        // opened signal instead.
        HostActions::instance().setLaunchEnabled(false);
        m_serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in"));
        QVERIFY(m_serviceBus.isConnected());
        QVERIFY(m_serviceBus.registerObject(objectPath, &m_service, QDBusConnection::ExportAllSlots));
    }

    void init()
    {
        // Nothing the notifier does may print a warning, the absent service included.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        m_service.calls.clear();
        // Fails when another server already owns the name, so these tests need a bus of their own.
        QVERIFY(m_serviceBus.registerService(serviceName));
    }

    // The result is ignored because staysQuiet may have released the name already.
    void cleanup() { m_serviceBus.unregisterService(serviceName); }

    void cleanupTestCase()
    {
        m_serviceBus.unregisterObject(objectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in"));
    }

    void texts_data()
    {
        QTest::addColumn<BatchSummary>("summary");
        QTest::addColumn<QString>("summaryText");
        QTest::addColumn<QString>("bodyText");
        // 60 − 18.8 = 41.2, with the MB of the text being 1024 × 1024 bytes.
        QTest::newRow("all compressed") << batch(312, 0, 0, 0, 60 * MiB, qint64(18.8 * MiB))
                                        << QStringLiteral("Saved 41.2 MB on 312 images") << QString();
        // 3000 − 1053 = 1947 bytes, and 1947 / 1024 rounds to 1.9 KB.
        QTest::newRow("thousands grouped") << batch(1240, 0, 0, 0, 3000, 1053)
                                           << QStringLiteral("Saved 1.9 KB on 1,240 images") << QString();
        // 2000 − 1188 = 812, below 1024 and so given in bytes. The title counts the compressed
        // image alone; the skipped ones go to the body.
        QTest::newRow("one compressed, others skipped") << batch(1, 2, 0, 0, 2000, 1188)
                                                        << QStringLiteral("Saved 812 B on 1 image")
                                                        << QStringLiteral("2 already compressed");
        QTest::newRow("some failed") << batch(300, 0, 12, 0, 50 * MiB, 10 * MiB)
                                     << QStringLiteral("Saved 40.0 MB on 300 images") << QStringLiteral("12 failed");
        // 1000 bytes is still under 1024, so it is not turned into KB. The body puts failures
        // first, then skipped, then stopped, which is not the order of batch()'s arguments.
        QTest::newRow("every kind") << batch(5, 3, 2, 1, 5000, 4000) << QStringLiteral("Saved 1000 B on 5 images")
                                    << QStringLiteral("2 failed, 3 already compressed, 1 stopped");
        // The outputs are 100 bytes larger than the inputs, so the title states the count and
        // claims no saving.
        QTest::newRow("nothing saved") << batch(4, 0, 0, 0, 4000, 4100) << QStringLiteral("Compressed 4 images")
                                       << QString();
        QTest::newRow("all failed") << batch(0, 0, 312, 0) << QStringLiteral("312 images failed") << QString();
        // With nothing compressed, the title goes to the first kind present among failed, skipped
        // and stopped, and the body lists just the kinds that remain.
        QTest::newRow("failed and skipped") << batch(0, 3, 9, 0) << QStringLiteral("9 images failed")
                                            << QStringLiteral("3 already compressed");
        QTest::newRow("all skipped") << batch(0, 3, 0, 0) << QStringLiteral("3 images were already compressed")
                                     << QString();
        QTest::newRow("one skipped, one stopped") << batch(0, 1, 0, 1)
                                                  << QStringLiteral("1 image was already compressed")
                                                  << QStringLiteral("1 stopped");
        QTest::newRow("all stopped") << batch(0, 0, 0, 6) << QStringLiteral("6 images were stopped") << QString();
    }

    void texts()
    {
        QFETCH(BatchSummary, summary);
        QFETCH(QString, summaryText);
        QFETCH(QString, bodyText);
        QCOMPARE(BatchNotifier::summaryText(summary), summaryText);
        QCOMPARE(BatchNotifier::bodyText(summary), bodyText);
    }

    // What reaches the notification server, for batches of every outcome.
    void notifies_data()
    {
        QTest::addColumn<BatchSummary>("summary");
        QTest::addColumn<QString>("summaryText");
        QTest::addColumn<QString>("bodyText");
        QTest::newRow("saved") << batch(312, 0, 0, 0, 60 * MiB, qint64(18.8 * MiB))
                               << QStringLiteral("Saved 41.2 MB on 312 images") << QString();
        QTest::newRow("some failed") << batch(300, 0, 12, 0, 50 * MiB, 10 * MiB)
                                     << QStringLiteral("Saved 40.0 MB on 300 images") << QStringLiteral("12 failed");
        QTest::newRow("all failed") << batch(0, 0, 2, 0) << QStringLiteral("2 images failed") << QString();
        QTest::newRow("all skipped") << batch(0, 3, 0, 0) << QStringLiteral("3 images were already compressed")
                                     << QString();
    }

    void notifies()
    {
        QFETCH(BatchSummary, summary);
        QFETCH(QString, summaryText);
        QFETCH(QString, bodyText);

        BatchNotifier notifier;
        const uint id = QCoro::waitFor(notifier.batchFinished(summary, QStringLiteral("/out"), false));

        QCOMPARE(m_service.calls.size(), 1);
        const StandInNotifications::Call &call = m_service.calls.constFirst();
        // One letter or group for each argument: "as" is the list of actions, "a{sv}" the hints
        // with variant values, and "i" the timeout.
        QCOMPARE(call.signature, QStringLiteral("susssasa{sv}i"));
        QCOMPARE(call.appName, QStringLiteral("quillby"));
        QCOMPARE(call.replacesId, 0u);
        QCOMPARE(call.icon, appId);
        QCOMPARE(call.summary, summaryText);
        QCOMPARE(call.body, bodyText);
        // The list alternates key and label. A click on the notification itself comes back as
        // "default" and the button as "open-folder"; both have to open the folder.
        QCOMPARE(call.actions, (QStringList{QStringLiteral("default"), QStringLiteral("Open folder"),
                                            QStringLiteral("open-folder"), QStringLiteral("Open folder")}));
        // The type is checked apart from the text because toString() would also convert a value
        // sent as another type.
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).typeId(), QMetaType::QString);
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(), appId);
        QCOMPARE(call.hints.value(QStringLiteral("category")).toString(), QStringLiteral("transfer.complete"));
        // Leaves the display time to the server.
        QCOMPARE(call.expireTimeout, -1);
        QVERIFY(id != 0);
    }

    // No notification, no call and no word: no id, and neither the stand-in nor the bus saw
    // a Notify.
    void staysQuiet_data()
    {
        QTest::addColumn<BatchSummary>("summary");
        QTest::addColumn<bool>("windowActive");
        QTest::addColumn<bool>("serviceRunning");
        QTest::addColumn<bool>("busConnected");
        // Each row has one reason to stay quiet. The window row would notify if the window were
        // inactive, and the single-file rows show that one file is too few whether it succeeded or
        // failed.
        QTest::newRow("window active") << batch(10, 0, 0, 0, 2000, 1000) << true << true << true;
        QTest::newRow("one file") << batch(1, 0, 0, 0, 2000, 1000) << false << true << true;
        QTest::newRow("one file failed") << batch(0, 0, 1, 0) << false << true << true;
        QTest::newRow("empty batch") << batch(0, 0, 0, 0) << false << true << true;
        QTest::newRow("no notification service") << batch(10, 0, 0, 0, 2000, 1000) << false << false << true;
        // The service is running in this row, so a notifier that turned to the default session bus
        // instead of the connection it was given would be caught.
        QTest::newRow("no session bus") << batch(10, 0, 0, 0, 2000, 1000) << false << true << false;
    }

    void staysQuiet()
    {
        QFETCH(BatchSummary, summary);
        QFETCH(bool, windowActive);
        QFETCH(bool, serviceRunning);
        QFETCH(bool, busConnected);

        if (!serviceRunning) {
            QVERIFY(m_serviceBus.unregisterService(serviceName));
            // The bus starts an activatable service when a message is sent to it, so releasing the
            // name would not make the service absent. The row is skipped on such a bus.
            const QStringList activatable = QDBusConnection::sessionBus().interface()->activatableServiceNames();
            if (activatable.contains(serviceName))
                QSKIP("this bus can start a real notification server");
        }
        const QString deadBus = QStringLiteral("nowhere");
        // Connecting to a socket that does not exist gives a connection object that is simply not
        // connected, which the check below confirms before the test relies on it.
        QDBusConnection bus = busConnected
            ? QDBusConnection::sessionBus()
            : QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/quillby-bus"), deadBus);
        QCOMPARE(bus.isConnected(), busConnected);

        BusMonitor monitor;
        QVERIFY(monitor.started());
        // Shows that the monitor is already watching before the notifier acts; without this,
        // seeing no Notify would prove nothing.
        QTRY_VERIFY(monitor.markerSeen(QStringLiteral("Ready")));
        {
            // The scope ends the notifier before the "Done" marker is sent, so anything it sends
            // while being destroyed is covered too.
            BatchNotifier notifier(bus);
            QCOMPARE(QCoro::waitFor(notifier.batchFinished(summary, QStringLiteral("/out"), windowActive)), 0u);
        }
        QTRY_VERIFY(monitor.markerSeen(QStringLiteral("Done")));
        QVERIFY(!monitor.sawNotify());
        QVERIFY(m_service.calls.isEmpty());
        if (!busConnected)
            QDBusConnection::disconnectFromBus(deadBus);
    }

    // Signals from the server open the folder of the notification they name, and only then.
    void actions_data()
    {
        QTest::addColumn<QString>("actionKey");
        QTest::addColumn<bool>("closedFirst");
        QTest::addColumn<bool>("fromOtherSender");
        QTest::addColumn<bool>("unknownId");
        QTest::addColumn<bool>("opens");
        // The plain case. Each later row changes one thing: the key, the id, the sender, or
        // whether the notification was closed beforehand.
        QTest::newRow("Open folder button") << QStringLiteral("open-folder") << false << false << false << true;
        QTest::newRow("click on the notification") << QStringLiteral("default") << false << false << false << true;
        QTest::newRow("another action") << QStringLiteral("dismiss") << false << false << false << false;
        QTest::newRow("another notification's id") << QStringLiteral("open-folder") << false << false << true << false;
        QTest::newRow("after it was closed") << QStringLiteral("open-folder") << true << false << false << false;
        QTest::newRow("from another sender") << QStringLiteral("open-folder") << false << true << false << false;
    }

    void actions()
    {
        QFETCH(QString, actionKey);
        QFETCH(bool, closedFirst);
        QFETCH(bool, fromOtherSender);
        QFETCH(bool, unknownId);
        QFETCH(bool, opens);

        BatchNotifier notifier;
        const QString folderA = QStringLiteral("/out/a");
        const QString folderB = QStringLiteral("/out/b");
        // A is the notification under test. B is there so that its click can mark the end of the
        // wait, and its different folder tells the two apart.
        const uint idA = QCoro::waitFor(notifier.batchFinished(batch(2, 0, 0, 0, 2000, 1000), folderA, false));
        const uint idB = QCoro::waitFor(notifier.batchFinished(batch(3, 0, 0, 0, 3000, 1000), folderB, false));
        QVERIFY(idA != 0 && idB != 0 && idA != idB);

        QSignalSpy opened(&HostActions::instance(), &HostActions::opened);
        // The sum is larger than either id, so it names neither notification: ids 7 and 8 give
        // 115.
        const uint target = unknownId ? idA + idB + 100 : idA;
        // Sent on the same connection as the click that follows, so the notifier receives the
        // closing first.
        if (closedFirst)
            emitFromService(m_serviceBus, "NotificationClosed", {target, 2u});
        if (fromOtherSender) {
            const QString otherName = QStringLiteral("other sender");
            // A second connection gets its own unique bus name, so its signal matches in path,
            // interface, id and key, and differs just in the sender.
            QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, otherName);
            emitFromService(other, "ActionInvoked", {target, actionKey});
            // A round trip: the bus has routed that signal before the one below is sent.
            QVERIFY(other.interface()->isServiceRegistered(serviceName).value());
            QDBusConnection::disconnectFromBus(otherName);
        } else {
            emitFromService(m_serviceBus, "ActionInvoked", {target, actionKey});
        }
        // B's click comes after, on the same path, so A's outcome is known once B's folder opens.
        emitFromService(m_serviceBus, "ActionInvoked", {idB, QStringLiteral("default")});

        // Waiting for B avoids a fixed delay in the rows where A must not open: nothing would
        // signal that a click was ignored.
        QTRY_VERIFY(!opened.isEmpty() && opened.last().at(0).toString() == folderB);
        QStringList folders;
        for (const QList<QVariant> &emission : std::as_const(opened))
            folders << emission.at(0).toString();
        const QStringList expected = opens ? QStringList{folderA, folderB} : QStringList{folderB};
        // The whole list is compared, so a folder opened twice or in the wrong order fails as
        // well.
        QCOMPARE(folders, expected);
    }
};

// The bus traffic needs an event loop but no window, so the tests can run without a display.
QTEST_GUILESS_MAIN(TestBatchNotifier)
#include "tst_batch_notifier.moc"
