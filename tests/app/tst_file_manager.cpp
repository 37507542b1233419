// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileManager.h"
#include "HostActions.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.FileManager1");
const QString objectPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

// A file manager as the desktop runs one, for its ShowItems: it keeps what it was asked.
class StandInFileManager : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    struct Call
    {
        QString signature;
        QStringList uris;
        QString startupId;
    };
    QList<Call> calls;

public slots:
    void ShowItems(const QStringList &uris, const QString &startupId)
    {
        calls.append({message().signature(), uris, startupId});
    }
    void ShowFolders(const QStringList &, const QString &) {}
    void ShowItemProperties(const QStringList &, const QString &) {}
};

class TestFileManager : public QObject
{
    Q_OBJECT

    QDBusConnection m_serviceBus{QString()};
    StandInFileManager m_service;

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        HostActions::instance().setLaunchEnabled(false);
        // Its own connection, so its traffic crosses the bus as a real file manager's would.
        m_serviceBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("file manager"));
        QVERIFY(m_serviceBus.isConnected());
        QVERIFY(m_serviceBus.registerObject(objectPath, &m_service, QDBusConnection::ExportAllSlots));
    }

    void cleanupTestCase()
    {
        m_serviceBus.unregisterObject(objectPath);
        QDBusConnection::disconnectFromBus(QStringLiteral("file manager"));
    }

    // "Show in folder": the file manager is asked to show the output itself, selected, by its
    // URI (every character that needs it escaped); nothing opens besides.
    void showsTheFileSelected_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        QTest::newRow("plain") << "/home/alex/Pictures/compressed/harbour.png"
                               << "file:///home/alex/Pictures/compressed/harbour.png";
        QTest::newRow("spaces, #, % and ü") << QString::fromUtf8("/home/alex/Bilder/Urlaub 2026/#1 100% Küste.jpg")
                                            << "file:///home/alex/Bilder/Urlaub%202026/%231%20100%25%20K%C3%BCste.jpg";
    }

    void showsTheFileSelected()
    {
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QVERIFY(m_serviceBus.registerService(serviceName));
        const auto done = qScopeGuard([this] { m_serviceBus.unregisterService(serviceName); });
        m_service.calls.clear();
        QSignalSpy opened(&HostActions::instance(), &HostActions::opened);
        FileManager manager(QDBusConnection::sessionBus());
        QVERIFY(QCoro::waitFor(manager.show(path)));
        QCOMPARE(m_service.calls.size(), 1);
        QCOMPARE(m_service.calls[0].signature, QStringLiteral("ass"));
        QCOMPARE(m_service.calls[0].uris, QStringList{uri});
        QCOMPARE(opened.count(), 0);
    }

    // No file manager on the bus: the output's folder opens as any folder does.
    void opensTheFolderWithoutOne()
    {
        m_service.calls.clear();
        QSignalSpy opened(&HostActions::instance(), &HostActions::opened);
        FileManager manager(QDBusConnection::sessionBus());
        QVERIFY(!QCoro::waitFor(manager.show(QStringLiteral("/home/alex/Pictures/compressed/harbour.png"))));
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().first().toString(), QStringLiteral("/home/alex/Pictures/compressed"));
        QCOMPARE(m_service.calls.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFileManager)
#include "tst_file_manager.moc"
