// SPDX-License-Identifier: GPL-3.0-or-later
#include "CredentialStore.h"
#include "PreferenceStore.h"
#include "SettingStore.h"
#include "WindowGeometry.h"

#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <stdexcept>

// Checks two sides of WindowGeometry: usable(), a decision on plain rectangles run from a table,
// and an object that follows a real QWindow and writes its geometry to the store. The table needs
// QList<QRect> as a column type. Each test gets its own preference file, and stored() reads the
// geometry back through the same store the follower writes to.
Q_DECLARE_METATYPE(QList<QRect>)

namespace {

// The co_return is never reached, but it makes this a coroutine: the exception is kept in the
// returned task and comes out when that is awaited, not from the call.
QCoro::Task<std::optional<QString>> noDownloads()
{
    throw std::runtime_error("not used here");
    co_return std::nullopt;
}

} // namespace

// Where the window comes back: a stored geometry is used only when its top edge can be
// grabbed on a screen, and the window's own moves and resizes are stored once they settle.
class TestWindowGeometry : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    std::shared_ptr<PreferenceStore> m_preferences;
    std::unique_ptr<SettingStore> m_store;

    // An empty optional means that no geometry has been stored yet.
    std::optional<QRect> stored() { return QCoro::waitFor(m_store->stored(Settings::windowGeometry)); }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        m_preferences = PreferenceStore::createForFile(m_dir->filePath(QStringLiteral("preferences.json")));
        m_store = std::make_unique<SettingStore>(m_preferences, CredentialStore(QStringLiteral("quillby-test-unused")),
                                                 &noDownloads);
    }

    void cleanup()
    {
        // Pending writes have to finish while the directory that holds the file still exists.
        QCoro::waitFor(m_preferences->waitForWrites());
        m_store.reset();
        m_preferences.reset();
        m_dir.reset();
    }

    void usable_data()
    {
        QTest::addColumn<QRect>("stored");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<bool>("used");
        const QRect left(0, 0, 1280, 900), right(1280, 0, 1920, 1080);
        QTest::newRow("inside the screen") << QRect(100, 80, 700, 500) << QList{left} << true;
        QTest::newRow("filling the screen") << QRect(0, 0, 1280, 900) << QList{left} << true;
        // Overhanging the screen is no obstacle: the top edge still covers its full width.
        QTest::newRow("larger than the screen") << QRect(-50, 0, 3000, 2000) << QList{left} << true;
        QTest::newRow("right of every screen") << QRect(5000, 80, 700, 500) << QList{left} << false;
        QTest::newRow("below every screen") << QRect(100, 2000, 700, 500) << QList{left} << false;
        // The window would reach down to y = 200 and be partly visible, but its top edge is out of
        // reach.
        QTest::newRow("top edge above the screen") << QRect(100, -300, 700, 500) << QList{left} << false;
        // Together with the next row this pins the height needed: 900 - 884 = 16 pixels are
        // enough, 15 are not.
        QTest::newRow("top edge just inside") << QRect(100, 900 - 16, 700, 500) << QList{left} << true;
        QTest::newRow("top edge just below") << QRect(100, 900 - 15, 700, 500) << QList{left} << false;
        // The same for the width: from x = 1216 there are 64 pixels left on the screen, from 1217
        // only 63.
        QTest::newRow("enough of the top edge on the right") << QRect(1280 - 64, 100, 700, 500) << QList{left} << true;
        QTest::newRow("too little of the top edge") << QRect(1280 - 63, 100, 700, 500) << QList{left} << false;
        // Starts at x = -636 and ends at 64, so 64 pixels show.
        QTest::newRow("enough of it on the left") << QRect(64 - 700, 100, 700, 500) << QList{left} << true;
        QTest::newRow("on the second screen") << QRect(1500, 100, 700, 500) << QList{left, right} << true;
        QTest::newRow("the second screen is gone") << QRect(1500, 100, 700, 500) << QList{left} << false;
        // It spans x from 100 to 800, so the taller screen, which starts at 1280, does not help.
        QTest::newRow("below the shorter screen") << QRect(100, 950, 700, 500) << QList{left, right} << false;
        QTest::newRow("below it, on the taller one") << QRect(1300, 950, 700, 500) << QList{left, right} << true;
        // A window only 40 wide cannot show 64 pixels; showing its full width is enough.
        QTest::newRow("narrower than the grip") << QRect(1240, 10, 40, 30) << QList{left} << true;
        QTest::newRow("no screen") << QRect(100, 80, 700, 500) << QList<QRect>{} << false;
        QTest::newRow("empty") << QRect(100, 80, 0, 0) << QList{left} << false;
    }

    void usable()
    {
        QFETCH(QRect, stored);
        QFETCH(QList<QRect>, screens);
        QFETCH(bool, used);
        // A usable geometry comes back unchanged, not fitted to the screen: the 3000 by 2000 one
        // keeps its size.
        QCOMPARE(WindowGeometry::usable(stored, screens), used ? std::optional<QRect>(stored) : std::nullopt);
    }

    // Moves and resizes of a normal window are stored once it rests; a maximized one keeps
    // the geometry it will come back to.
    void followsTheWindow()
    {
        QWindow window;
        window.setGeometry(100, 100, 600, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Created once the window is exposed, so that the first showing is over before following
        // starts.
        WindowGeometry follower(&window, *m_store);

        window.setGeometry(150, 120, 640, 480);
        // Not while it may still be moving.
        QCOMPARE(stored(), std::nullopt);
        QTRY_COMPARE_WITH_TIMEOUT(stored(), std::optional<QRect>(QRect(150, 120, 640, 480)), 5000);

        window.setGeometry(160, 130, 700, 500);
        // Follows the previous change with no event loop in between; the last geometry is the one
        // that must end up stored.
        window.setGeometry(170, 140, 720, 520);
        QTRY_COMPARE_WITH_TIMEOUT(stored(), std::optional<QRect>(QRect(170, 140, 720, 520)), 5000);

        window.showMaximized();
        // The expected value is already stored, so a retrying compare would pass at once. Three
        // settle times leave room for a wrongly stored maximized geometry to show up.
        QTest::qWait(WindowGeometry::SettleMs * 3);
        QCOMPARE(stored(), std::optional<QRect>(QRect(170, 140, 720, 520)));

        window.showNormal();
        window.setGeometry(40, 30, 650, 450);
        QTRY_COMPARE_WITH_TIMEOUT(stored(), std::optional<QRect>(QRect(40, 30, 650, 450)), 5000);
    }
};

// QWindow needs a GUI application, which this macro creates.
QTEST_MAIN(TestWindowGeometry)
#include "tst_window_geometry.moc"
