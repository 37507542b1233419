// SPDX-License-Identifier: GPL-3.0-or-later
#include "WatchThread.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

namespace {

// True only when the file opened and every byte was taken. The QFile closes as the function
// returns, so the caller goes on with the content flushed and the handle gone.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Not a decodable image, just content that differs by name and has some length: "a" gives 8 + 1 +
// 2000 = 2009 bytes.
QByteArray picture(const QString &name)
{
    return "picture:" + name.toUtf8() + QByteArray(2000, 'x');
}

} // namespace

// Watchers on their own thread, against real folders and real inotify events.
class TestWatchThread : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Cleaned so that expected paths can be compared as plain strings with the ones the signals
    // carry.
    QString path(const QString &relative) const { return QDir::cleanPath(m_dir->filePath(relative)); }

private slots:
    // Runs before each test function, so folders such as "shots" made by one test are never seen
    // by the next.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() { m_dir.reset(); }

    // The scan and the news come from the watchers' thread; a receiver here gets them on its
    // own thread, queued.
    void scansOffTheCallersThread()
    {
        QVERIFY(QDir().mkpath(path("shots/deeper")));
        QVERIFY(writeFile(path("shots/a.png"), picture("a")));
        QVERIFY(writeFile(path("shots/deeper/b.jpg"), picture("b")));

        WatchThread watches;
        QThread *scannedOn = nullptr;
        QThread *toldOn = nullptr;
        // A direct connection runs the lambda on the emitting thread, so currentThread() names the
        // thread the signal came from.
        connect(&watches, &WatchThread::watching, this, [&] { scannedOn = QThread::currentThread(); },
                Qt::DirectConnection);
        // Connected ahead of the receiver below: slots run in connection order, so toldOn is set
        // before the queued call that ends the wait is posted.
        connect(&watches, &WatchThread::filesReady, this, [&] { toldOn = QThread::currentThread(); },
                Qt::DirectConnection);
        QStringList received;
        QThread *receivedOn = nullptr;
        // With no type given, the receiver's thread decides. `this` lives on the test's thread, so
        // the call is queued there and `received` is touched by that thread alone.
        connect(&watches, &WatchThread::filesReady, this, [&](const QString &folder, const QStringList &files) {
            QCOMPARE(folder, path("shots"));
            received += files;
            receivedOn = QThread::currentThread();
        });
        watches.watch(path("shots"), QString(), {});

        // The macro runs the event loop while it waits, without which the queued calls would not
        // arrive. Lists are appended, so the files may come in one batch or two, but a.png must
        // precede deeper/b.jpg.
        QTRY_COMPARE_WITH_TIMEOUT(received, (QStringList{path("shots/a.png"), path("shots/deeper/b.jpg")}), 10000);
        QVERIFY(scannedOn);
        QVERIFY(scannedOn != QThread::currentThread());
        QCOMPARE(toldOn, scannedOn);
        QCOMPARE(receivedOn, QThread::currentThread());
    }

    // A folder that is not there yet is waited for and taken up once it is made.
    void missingFolderWaitedFor()
    {
        WatchThread watches;
        QSignalSpy watching(&watches, &WatchThread::watching);
        QSignalSpy lost(&watches, &WatchThread::folderLost);
        QSignalSpy back(&watches, &WatchThread::folderBack);
        QSignalSpy failed(&watches, &WatchThread::watchFailed);
        QStringList received;
        connect(&watches, &WatchThread::filesReady, this,
                [&](const QString &, const QStringList &files) { received += files; });
        watches.watch(path("later/shots"), QString(), {});
        QTRY_COMPARE(lost.size(), 1);
        // A missing folder still gets its one `watching` signal, and it has come by the time the
        // loss is told.
        QCOMPARE(watching.size(), 1);
        QCOMPARE(lost.first().first().toString(), path("later/shots"));

        QVERIFY(QDir().mkpath(path("later/shots")));
        // The picture is written only after the folder is reported back, so it arrives as a change
        // in a watched folder.
        QTRY_COMPARE_WITH_TIMEOUT(back.size(), 1, 10000);
        QVERIFY(writeFile(path("later/shots/new.webp"), picture("new")));
        QTRY_COMPARE_WITH_TIMEOUT(received, QStringList{path("later/shots/new.webp")}, 10000);
        // Being absent counts as lost, not as a failure to watch.
        QCOMPARE(failed.size(), 0);
    }

    // A file, not a folder: said so, and nothing is watched.
    void notAFolder()
    {
        QVERIFY(writeFile(path("file.png"), picture("file")));
        WatchThread watches;
        QSignalSpy failed(&watches, &WatchThread::watchFailed);
        watches.watch(path("file.png"), QString(), {});
        QTRY_COMPARE(failed.size(), 1);
        // The second argument of the signal is the reason.
        QCOMPARE(failed.first().at(1).toString(), QStringLiteral("not a folder"));
    }

    // After unwatch, nothing more is told of the folder.
    void unwatchStopsTheNews()
    {
        QVERIFY(QDir().mkpath(path("shots")));
        WatchThread watches;
        QSignalSpy watching(&watches, &WatchThread::watching);
        QStringList received;
        connect(&watches, &WatchThread::filesReady, this,
                [&](const QString &, const QStringList &files) { received += files; });
        watches.watch(path("shots"), QString(), {});
        // Waiting for this first keeps one.png from being written before the watch is announced.
        QTRY_COMPARE(watching.size(), 1);
        QVERIFY(writeFile(path("shots/one.png"), picture("one")));
        // Shows that news does arrive while watching; otherwise the silence checked at the end
        // would prove nothing.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 10000);

        watches.unwatch(path("shots"));
        QVERIFY(writeFile(path("shots/two.png"), picture("two")));
        // Past the time a settled file is told in.
        QTest::qWait(2000);
        QCOMPARE(received, QStringList{path("shots/one.png")});
    }
};

QTEST_GUILESS_MAIN(TestWatchThread)
#include "tst_watch_thread.moc"
