// SPDX-License-Identifier: GPL-3.0-or-later
#include "AppearanceMonitor.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceNamespace = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

} // namespace

// The desktop portal's Settings interface as xdg-desktop-portal serves it: ReadOne answers the
// value itself, the older Read wraps it in one more variant. It can also hold its answers back
// until the test releases them.
class StandInPortal : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public:
    uint colorScheme = 0;
    bool holdAnswers = false;

    // Answers every question held back, with the value it holds now.
    void release(const QDBusConnection &bus)
    {
        for (const auto &[call, wrapped] : std::as_const(m_held))
            bus.send(call.createReply(answer(wrapped)));
        m_held.clear();
    }

public slots:
    QDBusVariant Read(const QString &nameSpace, const QString &key) { return reply(nameSpace, key, true); }

protected:
    QDBusVariant reply(const QString &nameSpace, const QString &key, bool wrapped)
    {
        if (nameSpace != appearanceNamespace || key != colorSchemeKey) {
            sendErrorReply(QStringLiteral("org.freedesktop.portal.Error.NotFound"), QStringLiteral("Requested setting not found"));
            return {};
        }
        if (holdAnswers) {
            setDelayedReply(true);
            m_held.append({message(), wrapped});
            return {};
        }
        return answer(wrapped).value<QDBusVariant>();
    }

    QVariant answer(bool wrapped) const
    {
        const QDBusVariant value{QVariant(colorScheme)};
        return QVariant::fromValue(wrapped ? QDBusVariant(QVariant::fromValue(value)) : value);
    }

private:
    QList<std::pair<QDBusMessage, bool>> m_held;
};

// A current portal: ReadOne as well.
class StandInCurrentPortal : public StandInPortal
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")
public slots:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key) { return reply(nameSpace, key, false); }
};

class TestAppearance : public QObject
{
    Q_OBJECT
private:
    // The portal has its own connection, so its traffic crosses the bus as a real portal's
    // does; it answers from this thread, so a monitor that waited for it would never get it.
    QDBusConnection m_portalBus{QString()};
    StandInCurrentPortal m_current;
    StandInPortal m_older;
    StandInPortal *m_portal = nullptr;
    // Made first, before anything in this process has used a D-Bus variant, as at the app's
    // start, and before any portal is on the bus.
    std::unique_ptr<AppearanceMonitor> m_first;

    void startPortal(StandInPortal *portal, uint colorScheme)
    {
        portal->colorScheme = colorScheme;
        QVERIFY(m_portalBus.registerObject(portalPath, portal, QDBusConnection::ExportAllSlots));
        QVERIFY(m_portalBus.registerService(portalService));
        m_portal = portal;
    }

    void announce(const QString &nameSpace, const QString &key, const QVariant &value)
    {
        QDBusMessage signal = QDBusMessage::createSignal(portalPath, settingsInterface, QStringLiteral("SettingChanged"));
        signal << nameSpace << key << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(m_portalBus.send(signal));
    }

    static void waitForAnswer(QSignalSpy &answered)
    {
        QVERIFY(answered.isValid());
        QVERIFY(answered.wait());
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus: run under dbus-run-session");
        m_first = std::make_unique<AppearanceMonitor>(QDBusConnection::sessionBus());
        QSignalSpy answered(m_first.get(), &AppearanceMonitor::desktopAnswered);
        QVERIFY(answered.wait());
        m_portalBus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("stand-in portal"));
        QVERIFY(m_portalBus.isConnected());
    }

    void init()
    {
        // Nothing the monitor does may print a warning, the absent portal included.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    }

    void cleanup()
    {
        m_portalBus.unregisterService(portalService);
        m_portalBus.unregisterObject(portalPath);
        m_current.holdAnswers = m_older.holdAnswers = false;
        m_portal = nullptr;
    }

    void cleanupTestCase()
    {
        m_first.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("stand-in portal"));
    }

    // "system" takes the desktop's first answer, from ReadOne or, on an older portal, Read.
    void firstAnswer_data()
    {
        QTest::addColumn<bool>("current");
        QTest::addColumn<uint>("answer");
        QTest::addColumn<AppearanceMonitor::ColorScheme>("scheme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("prefer dark") << true << 1u << AppearanceMonitor::PreferDark << true;
        QTest::newRow("prefer light") << true << 2u << AppearanceMonitor::PreferLight << false;
        QTest::newRow("no preference") << true << 0u << AppearanceMonitor::NoPreference << false;
        QTest::newRow("a value from a later portal") << true << 7u << AppearanceMonitor::NoPreference << false;
        QTest::newRow("older portal, prefer dark") << false << 1u << AppearanceMonitor::PreferDark << true;
        QTest::newRow("older portal, prefer light") << false << 2u << AppearanceMonitor::PreferLight << false;
    }

    void firstAnswer()
    {
        QFETCH(bool, current);
        QFETCH(uint, answer);
        QFETCH(AppearanceMonitor::ColorScheme, scheme);
        QFETCH(bool, dark);
        startPortal(current ? static_cast<StandInPortal *>(&m_current) : &m_older, answer);

        AppearanceMonitor monitor(QDBusConnection::sessionBus());
        QSignalSpy answered(&monitor, &AppearanceMonitor::desktopAnswered);
        // Light until the desktop has answered: the first frame never waits for it.
        QVERIFY(!monitor.dark());
        QCOMPARE(monitor.appearance(), QStringLiteral("system"));
        waitForAnswer(answered);
        QCOMPARE(monitor.colorScheme(), scheme);
        QCOMPARE(monitor.dark(), dark);
    }

    // Later changes of the desktop's scheme are followed; other settings are not taken for it.
    void followsTheDesktop_data()
    {
        QTest::addColumn<bool>("current");
        QTest::newRow("portal") << true;
        QTest::newRow("older portal") << false;
    }

    void followsTheDesktop()
    {
        QFETCH(bool, current);
        startPortal(current ? static_cast<StandInPortal *>(&m_current) : &m_older, 1);
        AppearanceMonitor monitor(QDBusConnection::sessionBus());
        QSignalSpy answered(&monitor, &AppearanceMonitor::desktopAnswered);
        waitForAnswer(answered);
        QVERIFY(monitor.dark());

        QList<AppearanceMonitor::ColorScheme> seen;
        connect(&monitor, &AppearanceMonitor::colorSchemeChanged, this, [&] { seen << monitor.colorScheme(); });
        QSignalSpy darkChanged(&monitor, &AppearanceMonitor::darkChanged);

        announce(appearanceNamespace, colorSchemeKey, 0u);
        QTRY_COMPARE(monitor.colorScheme(), AppearanceMonitor::NoPreference);
        QVERIFY(!monitor.dark());

        // Neither another key nor another namespace's color-scheme is the desktop's preference;
        // the bus keeps the portal's signals in order, so once the last is taken, all were seen.
        announce(appearanceNamespace, QStringLiteral("contrast"), 1u);
        announce(QStringLiteral("org.gnome.desktop.interface"), colorSchemeKey, 1u);
        announce(appearanceNamespace, colorSchemeKey, 2u);
        QTRY_COMPARE(monitor.colorScheme(), AppearanceMonitor::PreferLight);
        QVERIFY(!monitor.dark());

        announce(appearanceNamespace, colorSchemeKey, 1u);
        QTRY_VERIFY(monitor.dark());
        QCOMPARE(seen, (QList{AppearanceMonitor::NoPreference, AppearanceMonitor::PreferLight, AppearanceMonitor::PreferDark}));
        // Dark to light (0), light to light (2) is no change, then back to dark.
        QCOMPARE(darkChanged.count(), 2);
    }

    // The setting "light" or "dark" is kept whatever the desktop prefers; "system" (and a text
    // that names no appearance) follows it.
    void settingOverridesTheDesktop_data()
    {
        QTest::addColumn<QString>("appearance");
        QTest::addColumn<uint>("desktop");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("darkAfterDesktopTurns");
        QTest::newRow("light over a dark desktop") << "light" << 1u << false << false;
        QTest::newRow("dark over a light desktop") << "dark" << 2u << true << true;
        QTest::newRow("dark without a preference") << "dark" << 0u << true << true;
        QTest::newRow("system, dark desktop") << "system" << 1u << true << false;
        QTest::newRow("system, light desktop") << "system" << 2u << false << true;
        QTest::newRow("unknown text counts as system") << "sepia" << 1u << true << false;
    }

    void settingOverridesTheDesktop()
    {
        QFETCH(QString, appearance);
        QFETCH(uint, desktop);
        QFETCH(bool, dark);
        QFETCH(bool, darkAfterDesktopTurns);
        startPortal(&m_current, desktop);
        AppearanceMonitor monitor(QDBusConnection::sessionBus());
        QSignalSpy answered(&monitor, &AppearanceMonitor::desktopAnswered);
        monitor.setAppearance(appearance);
        waitForAnswer(answered);
        QCOMPARE(monitor.dark(), dark);

        // The desktop turns: to light from dark, else to dark.
        announce(appearanceNamespace, colorSchemeKey, desktop == 1 ? 2u : 1u);
        QTRY_COMPARE(monitor.colorScheme(), desktop == 1 ? AppearanceMonitor::PreferLight : AppearanceMonitor::PreferDark);
        QCOMPARE(monitor.dark(), darkAfterDesktopTurns);

        // Back to "system" takes the desktop's current preference at once.
        QSignalSpy darkChanged(&monitor, &AppearanceMonitor::darkChanged);
        monitor.setAppearance(QStringLiteral("system"));
        QCOMPARE(monitor.dark(), desktop != 1);
        QCOMPARE(darkChanged.isEmpty(), monitor.dark() == darkAfterDesktopTurns);
    }

    // A portal that starts after the app (activated later, restarted) is followed all the same.
    void portalStartedLater()
    {
        QVERIFY(!m_first->dark());
        startPortal(&m_current, 0);
        announce(appearanceNamespace, colorSchemeKey, 1u);
        QTRY_VERIFY(m_first->dark());
        announce(appearanceNamespace, colorSchemeKey, 2u);
        QTRY_COMPARE(m_first->colorScheme(), AppearanceMonitor::PreferLight);
        QVERIFY(!m_first->dark());
    }

    // A change announced while the first answer is on its way is newer than that answer.
    void changeBeforeTheFirstAnswer()
    {
        startPortal(&m_current, 0);
        m_current.holdAnswers = true;
        AppearanceMonitor monitor(QDBusConnection::sessionBus());
        QSignalSpy answered(&monitor, &AppearanceMonitor::desktopAnswered);
        QVERIFY(!monitor.dark());

        announce(appearanceNamespace, colorSchemeKey, 1u);
        QTRY_VERIFY(monitor.dark());
        QVERIFY(answered.isEmpty());
        // The held answer still says what the portal read before the change.
        m_current.release(m_portalBus);
        QVERIFY(answered.wait());
        QVERIFY(monitor.dark());
    }

    // No portal on the bus, or no bus at all: light, an answer all the same, and no warning.
    void withoutAPortal_data()
    {
        QTest::addColumn<bool>("bus");
        QTest::newRow("no portal on the bus") << true;
        QTest::newRow("no bus") << false;
    }

    void withoutAPortal()
    {
        QFETCH(bool, bus);
        AppearanceMonitor monitor(bus ? QDBusConnection::sessionBus() : QDBusConnection(QStringLiteral("none")));
        QSignalSpy answered(&monitor, &AppearanceMonitor::desktopAnswered);
        QVERIFY(answered.wait());
        QCOMPARE(monitor.colorScheme(), AppearanceMonitor::NoPreference);
        QVERIFY(!monitor.dark());
        // The setting still decides.
        monitor.setAppearance(QStringLiteral("dark"));
        QVERIFY(monitor.dark());
    }
};

QTEST_GUILESS_MAIN(TestAppearance)
#include "tst_appearance.moc"
