// SPDX-License-Identifier: GPL-3.0-or-later
#include "FolderWatcher.h"
#include "OutputFile.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Short, so the suite stays fast; long enough for a loaded machine to write a small file.
constexpr int StableMs = 200;

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray picture(const QString &name)
{
    return "picture:" + name.toUtf8() + QByteArray(2000, 'x');
}

// Everything a watcher told, in order.
struct Told
{
    QStringList files;
    QStringList roots;

    explicit Told(FolderWatcher &watcher)
    {
        QObject::connect(&watcher, &FolderWatcher::filesReady, &watcher,
                         [this](const QStringList &more, const QStringList &moreRoots) {
                             files += more;
                             roots += moreRoots;
                         });
    }
};

} // namespace

// The watcher on real folders in a temporary folder, with real inotify events.
class TestFolderWatcher : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &relative) const { return QDir::cleanPath(m_dir->filePath(relative)); }

    std::unique_ptr<FolderWatcher> watch(const QString &relative)
    {
        auto watcher = std::make_unique<FolderWatcher>();
        watcher->setStableMs(StableMs);
        QString why;
        const bool added = watcher->addFolder(path(relative), &why);
        if (!added)
            qWarning("cannot watch %s: %s", qPrintable(relative), qPrintable(why));
        return added ? std::move(watcher) : nullptr;
    }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(path(QStringLiteral("w"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("elsewhere"))));
    }

    void cleanup() { m_dir.reset(); }

    // A picture that arrives whole is told once, with the watched folder it is under,
    // however it arrives.
    void arrivesWhole_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("file"); // under w/
        QTest::newRow("written") << "write" << "a.png";
        QTest::newRow("upper-case ending") << "write" << "B.JPEG";
        QTest::newRow("renamed from a download's name") << "rename" << "c.webp";
        QTest::newRow("moved in from another folder") << "move" << "d.jpg";
        QTest::newRow("in a new sub-folder") << "write" << "new/e.png";
        QTest::newRow("in new nested sub-folders") << "write" << "x/y/z/f.png";
        QTest::newRow("a folder moved in with it") << "move folder" << "album/g.png";
    }

    void arrivesWhole()
    {
        QFETCH(QString, how);
        QFETCH(QString, file);
        auto watcher = watch(QStringLiteral("w"));
        QVERIFY(watcher);
        Told told(*watcher);
        const QString target = path(QStringLiteral("w/") + file);

        if (how == QLatin1String("write")) {
            QVERIFY(writeFile(target, picture(file)));
        } else if (how == QLatin1String("rename")) {
            QVERIFY(writeFile(target + QStringLiteral(".crdownload"), picture(file)));
            QTest::qWait(StableMs / 2);
            QVERIFY(QFile::rename(target + QStringLiteral(".crdownload"), target));
        } else if (how == QLatin1String("move")) {
            QVERIFY(writeFile(path(QStringLiteral("elsewhere/") + file), picture(file)));
            QVERIFY(QFile::rename(path(QStringLiteral("elsewhere/") + file), target));
        } else {
            QVERIFY(writeFile(path(QStringLiteral("elsewhere/") + file), picture(file)));
            const QString folder = file.section(QLatin1Char('/'), 0, 0);
            QVERIFY(QFile::rename(path(QStringLiteral("elsewhere/") + folder), path(QStringLiteral("w/") + folder)));
        }

        QTRY_COMPARE(told.files, QStringList{target});
        QCOMPARE(told.roots, QStringList{path(QStringLiteral("w"))});
        QTest::qWait(3 * StableMs);
        QCOMPARE(told.files.size(), 1);
    }

    // Only pictures of the walk are told: a file that the walk leaves out, our own temporary
    // files and outputs are not. Each is made before a picture that is told; by the time that
    // one settles, the other would have too.
    void notTold_data()
    {
        QTest::addColumn<QString>("file"); // under w/
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a picture's name") << "notes.txt" << QByteArray("text");
        QTest::newRow("hidden") << ".hidden.png" << picture("h");
        QTest::newRow("in a hidden folder") << ".cache/a.png" << picture("a");
        QTest::newRow("our temporary file") << ".quillby-1a2b3c.part" << picture("t");
        QTest::newRow("an output beside its original") << "photo.min.png" << picture("m");
        QTest::newRow("in the output folder") << "out/photo.png" << picture("o");
        QTest::newRow("empty") << "empty.png" << QByteArray();
        QTest::newRow("through a link to a folder") << "link/a.png" << picture("l");
    }

    void notTold()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QVERIFY(QDir().mkpath(path(QStringLiteral("w/out"))));
        QVERIFY(QFile::link(path(QStringLiteral("elsewhere")), path(QStringLiteral("w/link"))));
        auto watcher = watch(QStringLiteral("w"));
        QVERIFY(watcher);
        watcher->setSkippedSuffix(QStringLiteral(".min"));
        watcher->setExcludedFolders({path(QStringLiteral("w/out"))});
        Told told(*watcher);

        const QString target = file.startsWith(QLatin1String("link/"))
            ? path(QStringLiteral("elsewhere/") + file.mid(5))
            : path(QStringLiteral("w/") + file);
        QVERIFY(writeFile(target, bytes));
        const QString marker = path(QStringLiteral("w/marker.png"));
        QVERIFY(writeFile(marker, picture(QStringLiteral("marker"))));

        QTRY_COMPARE(told.files, QStringList{marker});
        QTest::qWait(2 * StableMs);
        QCOMPARE(told.files, QStringList{marker});
    }

    // A picture written slowly is told once, after its last piece: not while a writer holds
    // it open, nor between the pieces of a writer that opens it again for each.
    void slowWriter_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::addColumn<int>("pieces");
        QTest::addColumn<int>("gapMs");
        QTest::newRow("one open, short gaps") << false << 10 << 200;
        QTest::newRow("one open, gaps longer than the stable time") << false << 4 << 3 * StableMs;
        QTest::newRow("opened again for each piece") << true << 10 << StableMs / 2;
    }

    void slowWriter()
    {
        QFETCH(bool, reopen);
        QFETCH(int, pieces);
        QFETCH(int, gapMs);
        auto watcher = watch(QStringLiteral("w"));
        QVERIFY(watcher);
        Told told(*watcher);
        const QString target = path(QStringLiteral("w/slow.png"));
        const QByteArray encoded = QFile::encodeName(target);

        int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        QVERIFY(fd >= 0);
        const QByteArray piece = picture(QStringLiteral("piece"));
        for (int i = 0; i < pieces; ++i) {
            QCOMPARE(::write(fd, piece.constData(), size_t(piece.size())), ssize_t(piece.size()));
            if (reopen) {
                ::close(fd);
                fd = -1;
            }
            QTest::qWait(gapMs);
            QVERIFY2(told.files.isEmpty(), "told before the last piece");
            if (reopen && i + 1 < pieces) {
                fd = ::open(encoded.constData(), O_WRONLY | O_APPEND);
                QVERIFY(fd >= 0);
            }
        }
        if (fd >= 0)
            ::close(fd);

        QTRY_COMPARE(told.files, QStringList{target});
        QCOMPARE(QFileInfo(target).size(), qint64(pieces) * piece.size());
        QTest::qWait(3 * StableMs);
        QCOMPARE(told.files.size(), 1);
    }

    // A burst is queued, not dropped: every picture is told, none twice, also when the
    // kernel's event queue overflows and the folder is scanned again.
    void burst_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1000") << 1000;
        // Each file is at least three events (made, written, closed).
        QFile limit(QStringLiteral("/proc/sys/fs/inotify/max_queued_events"));
        const int queued = limit.open(QIODevice::ReadOnly) ? limit.readAll().trimmed().toInt() : 0;
        if (queued > 0 && queued <= 30000)
            QTest::newRow("past the kernel's queue") << queued / 3 + 1000;
    }

    void burst()
    {
        QFETCH(int, count);
        QVERIFY(QDir().mkpath(path(QStringLiteral("w/sub"))));
        auto watcher = watch(QStringLiteral("w"));
        QVERIFY(watcher);
        Told told(*watcher);

        // Written without returning to the event loop: the events wait in the kernel's queue.
        QStringList expected;
        for (int i = 0; i < count; ++i) {
            const QString file = path(QStringLiteral("w/%1/%2.png").arg(i % 2 ? "sub" : ".").arg(i, 5, 10, QLatin1Char('0')));
            QVERIFY(writeFile(file, "picture " + QByteArray::number(i)));
            expected << file;
        }
        expected.sort();
        QElapsedTimer clock;
        clock.start();

        QTRY_VERIFY_WITH_TIMEOUT(told.files.size() >= count, 30000);
        qInfo("%d files told %lld ms after the last was written (stable time %d ms)", count, clock.elapsed(), StableMs);
        QTest::qWait(3 * StableMs);
        QStringList got = told.files;
        got.sort();
        QCOMPARE(got.size(), expected.size());
        QCOMPARE(got, expected);
    }

    // A watched folder that goes away is waited for and taken up again when it is back,
    // scanned: its pictures are told, and so are new ones.
    void folderRemovedAndMadeAgain_data()
    {
        QTest::addColumn<QString>("watched");
        QTest::addColumn<QString>("removed"); // the folder that goes away, the watched one or a parent
        QTest::addColumn<bool>("moved");      // moved away rather than deleted
        QTest::newRow("deleted") << "w/photos" << "w/photos" << false;
        QTest::newRow("moved away") << "w/photos" << "w/photos" << true;
        QTest::newRow("deleted with its parents") << "w/a/b/photos" << "w/a" << false;
    }

    void folderRemovedAndMadeAgain()
    {
        QFETCH(QString, watched);
        QFETCH(QString, removed);
        QFETCH(bool, moved);
        QVERIFY(QDir().mkpath(path(watched)));
        QVERIFY(writeFile(path(watched + QStringLiteral("/before.png")), picture(QStringLiteral("before"))));
        auto watcher = watch(watched);
        QVERIFY(watcher);
        Told told(*watcher);
        QSignalSpy lost(watcher.get(), &FolderWatcher::folderLost);
        QSignalSpy back(watcher.get(), &FolderWatcher::folderBack);
        QTRY_COMPARE(told.files.size(), 1);

        if (moved)
            QVERIFY(QFile::rename(path(removed), path(QStringLiteral("elsewhere/gone"))));
        else
            QVERIFY(QDir(path(removed)).removeRecursively());
        QTRY_COMPARE(lost.size(), 1);
        QCOMPARE(lost.at(0).at(0).toString(), path(watched));
        // A picture written where the folder was, after it went, is not lost to the watch.
        QVERIFY(QDir().mkpath(path(watched)));
        QVERIFY(writeFile(path(watched + QStringLiteral("/again.png")), picture(QStringLiteral("again"))));
        QTRY_COMPARE(back.size(), 1);
        QTRY_COMPARE(told.files.size(), 2);
        QCOMPARE(told.files.at(1), path(watched + QStringLiteral("/again.png")));
        QVERIFY(writeFile(path(watched + QStringLiteral("/later.png")), picture(QStringLiteral("later"))));
        QTRY_COMPARE(told.files.size(), 3);
        QCOMPARE(told.files.at(2), path(watched + QStringLiteral("/later.png")));
        QCOMPARE(told.roots, QStringList(3, path(watched)));
        if (moved) {
            // The folder that moved away is not watched any more.
            QVERIFY(writeFile(path(QStringLiteral("elsewhere/gone/stray.png")), picture(QStringLiteral("stray"))));
            QTest::qWait(3 * StableMs);
            QCOMPARE(told.files.size(), 3);
        }
    }

    // Our output, published the way the pipeline does it (a temporary file given its name)
    // and noted as written, is not told; changed afterwards by someone else, it is.
    void ownOutputs()
    {
        auto watcher = watch(QStringLiteral("w"));
        QVERIFY(watcher);
        Told told(*watcher);

        QString why;
        const std::unique_ptr<OutputFile::Temporary> temporary =
            OutputFile::createTemporary(path(QStringLiteral("w")), &why);
        QVERIFY2(temporary, qPrintable(why));
        {
            QFile file(temporary->path());
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(picture(QStringLiteral("output"))) > 0);
        }
        const QString output = path(QStringLiteral("w/photo.png"));
        QCOMPARE(OutputFile::claim(*temporary, output, &why), OutputFile::Claim::Done);
        watcher->noteWritten(output);
        const QString marker = path(QStringLiteral("w/marker.png"));
        QVERIFY(writeFile(marker, picture(QStringLiteral("marker"))));
        QTRY_COMPARE(told.files, QStringList{marker});
        QTest::qWait(2 * StableMs);
        QCOMPARE(told.files, QStringList{marker});

        QVERIFY(writeFile(output, picture(QStringLiteral("edited"))));
        QTRY_COMPARE(told.files, (QStringList{marker, output}));
    }

    // A watcher started again tells of what is there, what came while none ran included; the
    // output index, not the watcher, knows which were compressed before.
    void restart()
    {
        QVERIFY(writeFile(path(QStringLiteral("w/old.png")), picture(QStringLiteral("old"))));
        {
            auto first = watch(QStringLiteral("w"));
            QVERIFY(first);
            Told told(*first);
            QTRY_COMPARE(told.files, QStringList{path(QStringLiteral("w/old.png"))});
        }
        QVERIFY(writeFile(path(QStringLiteral("w/while-down.png")), picture(QStringLiteral("down"))));
        QVERIFY(writeFile(path(QStringLiteral("w/sub/deep.webp")), picture(QStringLiteral("deep"))));

        auto second = watch(QStringLiteral("w"));
        QVERIFY(second);
        Told told(*second);
        QTRY_COMPARE(told.files, (QStringList{path(QStringLiteral("w/old.png")), path(QStringLiteral("w/sub/deep.webp")),
                                              path(QStringLiteral("w/while-down.png"))}));
    }

    // What cannot be watched says why.
    void notAFolder_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("why");
        QTest::newRow("missing") << "nothing-here" << "no such folder";
        QTest::newRow("a file") << "file.png" << "not a folder";
    }

    void notAFolder()
    {
        QFETCH(QString, relative);
        QFETCH(QString, why);
        QVERIFY(writeFile(path(QStringLiteral("file.png")), picture(QStringLiteral("file"))));
        FolderWatcher watcher;
        QString error;
        QVERIFY(!watcher.addFolder(path(relative), &error));
        QCOMPARE(error, why);
        QVERIFY(watcher.folders().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFolderWatcher)
#include "tst_folder_watcher.moc"
