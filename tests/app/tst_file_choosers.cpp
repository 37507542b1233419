// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileChoosers.h"
#include "SettingStore.h"

#include <QDBusConnection>
#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroTask>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

// The desktop portal's FileChooser as a desktop runs it, for its version alone.
class StandInFileChooser : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.FileChooser")
    Q_PROPERTY(uint version READ version)
public:
    uint version() const { return m_version; }
    uint m_version = 0;
};

class TestFileChoosers : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_pictures;

    // Waits for a new instance's answers, as a chooser's flow does before it opens one.
    static void waitReady(FileChoosers &choosers)
    {
        choosers.ask();
        QTRY_VERIFY_WITH_TIMEOUT(choosers.known(), 10000);
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        QVERIFY(m_home.isValid());
        // The user's folders as xdg-user-dirs writes them: Pictures has another name here.
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", QDir(m_home.path()).filePath(QStringLiteral(".config")).toUtf8());
        qputenv("XDG_DATA_HOME", QDir(m_home.path()).filePath(QStringLiteral(".local/share")).toUtf8());
        QVERIFY(QDir().mkpath(QDir(m_home.path()).filePath(QStringLiteral(".config"))));
        m_pictures = QDir(m_home.path()).filePath(QStringLiteral("Bilder"));
        QFile dirs(QDir(m_home.path()).filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n");
    }

    // The pictures' filter shows PNG, JPEG and WebP files in the cases cameras and people give
    // them, and nothing else; the second filter shows everything.
    void pictureFilter_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        for (const char *name : {"a.png", "B.PNG", "c.jpg", "DSC_0042.JPG", "e.jpeg", "F.JPEG", "g.webp", "H.WEBP"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        for (const char *name : {"notes.txt", "anim.gif", "a.png.bak", "png", "photo.heic", "x.jpe"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }

    void pictureFilter()
    {
        QFETCH(QString, name);
        QFETCH(bool, shown);
        FileChoosers choosers(QDBusConnection::sessionBus());
        const QStringList filters = choosers.pictureFilters();
        QCOMPARE(filters.size(), 2);
        // "Label (glob glob …)", as Qt's choosers and the portal read a name filter.
        const auto globsOf = [](const QString &filter) {
            const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("\\(([^)]*)\\)$")).match(filter);
            return match.captured(1).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        };
        const auto matches = [&](const QString &filter) {
            for (const QString &glob : globsOf(filter)) {
                if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(glob)).match(name).hasMatch())
                    return true;
            }
            return false;
        };
        QVERIFY(filters[0].startsWith(QStringLiteral("PNG, JPEG and WebP pictures (")));
        QCOMPARE(matches(filters[0]), shown);
        QVERIFY(matches(filters[1]));
    }

    // Pictures the first time (home while it does not exist), then the folder a chooser was
    // last accepted in, kept for the next start, as long as it exists.
    void startFolder()
    {
        QDir(m_pictures).removeRecursively();
        {
            FileChoosers choosers(QDBusConnection::sessionBus());
            waitReady(choosers);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(m_home.path()));
            QVERIFY(QDir().mkpath(m_pictures));
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(m_pictures));

            const QString album = QDir(m_home.path()).filePath(QStringLiteral("Urlaub 2026"));
            QVERIFY(QDir().mkpath(album));
            QSignalSpy moved(&choosers, &FileChoosers::startFolderChanged);
            // Files chosen: their folder.
            choosers.chose(QUrl::fromLocalFile(album + QStringLiteral("/beach.jpg")));
            QCOMPARE(moved.count(), 1);
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(album));
            // A folder chosen: that folder.
            const QString empty = QDir(album).filePath(QStringLiteral("empty"));
            QVERIFY(QDir().mkpath(empty));
            choosers.chose(QUrl::fromLocalFile(empty));
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(empty));
        }
        // A new start begins where the last chooser was accepted.
        const QString kept = QDir(m_home.path()).filePath(QStringLiteral("Urlaub 2026/empty"));
        QTRY_COMPARE(QCoro::waitFor(SettingStore::instance().storedText(Settings::lastFolder)),
                     std::optional<QString>(kept));
        {
            FileChoosers choosers(QDBusConnection::sessionBus());
            waitReady(choosers);
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(kept));
            // Gone meanwhile: Pictures again.
            QVERIFY(QDir(kept).removeRecursively());
            QCOMPARE(choosers.startFolder(), QUrl::fromLocalFile(m_pictures));
        }
    }

    // The desktop's own choosers where its portal runs: files from version 1, folders from
    // version 3 (the first that chooses folders); Qt's own with none.
    void portal_data()
    {
        QTest::addColumn<int>("version"); // -1: no portal on the bus
        QTest::addColumn<bool>("files");
        QTest::addColumn<bool>("folders");
        QTest::newRow("no portal") << -1 << false << false;
        QTest::newRow("portal without a FileChooser") << 0 << false << false;
        QTest::newRow("version 2") << 2 << true << false;
        QTest::newRow("version 3") << 3 << true << true;
        QTest::newRow("version 4") << 4 << true << true;
    }

    void portal()
    {
        QFETCH(int, version);
        QFETCH(bool, files);
        QFETCH(bool, folders);
        // Its own connection, so its answers cross the bus as a real portal's do.
        QDBusConnection portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("portal"));
        QVERIFY(portalBus.isConnected());
        StandInFileChooser fileChooser;
        QObject plain; // a portal object that has no FileChooser
        const auto done = qScopeGuard([&] {
            portalBus.unregisterService(portalService);
            portalBus.unregisterObject(portalPath);
            QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
        });
        if (version >= 0) {
            fileChooser.m_version = uint(version);
            QVERIFY(portalBus.registerObject(portalPath, version > 0 ? static_cast<QObject *>(&fileChooser) : &plain,
                                             QDBusConnection::ExportAllProperties));
            QVERIFY(portalBus.registerService(portalService));
        }
        FileChoosers choosers(QDBusConnection::sessionBus());
        waitReady(choosers);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(choosers.portalFiles(), files);
        QCOMPARE(choosers.portalFolders(), folders);
    }
};

QTEST_GUILESS_MAIN(TestFileChoosers)
#include "tst_file_choosers.moc"
