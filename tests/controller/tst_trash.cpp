// SPDX-License-Identifier: GPL-3.0-or-later
#include "Trash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

#include <latch>
#include <thread>
#include <vector>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// Originals that a mode replaces go to the user's Trash, where any file manager finds them.
class TestTrash : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;
    const QByteArray m_savedDataHome = qgetenv("XDG_DATA_HOME");

    QString at(const QString &relative) const { return m_dir->filePath(relative); }

private slots:
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
        // The home Trash lives in the data folder; the files are on its file system.
        qputenv("XDG_DATA_HOME", QFile::encodeName(at("data")));
    }

    void cleanup() { qputenv("XDG_DATA_HOME", m_savedDataHome); }

    // Each file gets its own entry, with an info file that names where it came from, even
    // when names repeat.
    void movesToItsOwnEntry_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QStringList>("entries");
        QTest::newRow("one") << QStringList{"in/photo.png"} << QStringList{"photo.png"};
        QTest::newRow("same name twice") << QStringList{"in/photo.png", "in/sub/photo.png"}
                                         << QStringList{"photo.png", "photo.2.png"};
        QTest::newRow("spaces and percent") << QStringList{"in/my 100% photo.png"} << QStringList{"my 100% photo.png"};
    }

    void movesToItsOwnEntry()
    {
        QFETCH(QStringList, files);
        QFETCH(QStringList, entries);
        QList<Trash::Moved> moves;
        for (const QString &file : files) {
            writeFile(at(file), file.toUtf8());
            const Trash::Moved moved = Trash::moveToTrash(at(file));
            QVERIFY2(moved.done, qPrintable(moved.error));
            QVERIFY(!QFileInfo::exists(at(file)));
            moves << moved;
        }
        for (int i = 0; i < files.size(); ++i) {
            const QString trash = at("data/Trash");
            QCOMPARE(moves[i].inTrash, trash + "/files/" + entries[i]);
            QCOMPARE(readFile(moves[i].inTrash), files[i].toUtf8());
            const QByteArray info = readFile(trash + "/info/" + entries[i] + ".trashinfo");
            QVERIFY2(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(at(files[i]), "/") + "\nDeletionDate="),
                     info.constData());
        }
    }

    // No Trash can be made: the file stays where it is, and nothing lands anywhere else.
    void noUsableTrash()
    {
        writeFile(at("data"), "a file where the data folder should be");
        writeFile(at("in/photo.png"), "original");
        const QString before = QDir::currentPath();
        QDir::setCurrent(at("in"));
        const Trash::Moved moved = Trash::moveToTrash(at("in/photo.png"));
        QDir::setCurrent(before);
        QVERIFY(!moved.done);
        QVERIFY(!moved.error.isEmpty());
        QCOMPARE(readFile(at("in/photo.png")), QByteArray("original"));
        QCOMPARE(QDir(at("in")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"photo.png"});
    }

    // Files of one batch go to a Trash that does not exist yet from several threads at once:
    // each one that makes a folder the other just made still gets its entry.
    void firstUseFromManyThreads()
    {
        constexpr int rounds = 20;
        constexpr int threads = 8;
        for (int round = 0; round < rounds; ++round) {
            qputenv("XDG_DATA_HOME", QFile::encodeName(at(QStringLiteral("data%1").arg(round))));
            std::vector<std::thread> workers;
            std::vector<Trash::Moved> moves(threads);
            QStringList files;
            for (int i = 0; i < threads; ++i) {
                files << at(QStringLiteral("in%1/photo%2.png").arg(round).arg(i));
                writeFile(files.last(), "original");
            }
            // All released at once, so their first look at the Trash comes together.
            std::latch start(threads);
            for (int i = 0; i < threads; ++i) {
                workers.emplace_back([&moves, &start, i, file = files[i]] {
                    start.arrive_and_wait();
                    moves[i] = Trash::moveToTrash(file);
                });
            }
            for (std::thread &worker : workers)
                worker.join();
            for (const Trash::Moved &moved : moves)
                QVERIFY2(moved.done, qPrintable(moved.error));
        }
    }

    // A file moved aside under a temporary name (an original its output replaced) is recorded
    // where it belongs: any file manager puts it back under its own name.
    void recordedWhereItBelongs()
    {
        writeFile(at("in/.quillby-1.swap"), "original");
        const Trash::Moved moved = Trash::moveToTrash(at("in/.quillby-1.swap"), at("in/photo.png"));
        QVERIFY2(moved.done, qPrintable(moved.error));
        QCOMPARE(moved.inTrash, at("data/Trash/files/photo.png"));
        QCOMPARE(readFile(moved.inTrash), QByteArray("original"));
        const QByteArray info = readFile(at("data/Trash/info/photo.png.trashinfo"));
        QVERIFY2(info.startsWith("[Trash Info]\nPath=" + QUrl::toPercentEncoding(at("in/photo.png"), "/") + "\n"),
                 info.constData());
        QVERIFY(!QFileInfo::exists(at("in/.quillby-1.swap")));
    }
};

QTEST_GUILESS_MAIN(TestTrash)
#include "tst_trash.moc"
