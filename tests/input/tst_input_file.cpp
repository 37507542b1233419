// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QCryptographicHash>
#include <QtTest>

#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// The system's calls, except that the file is swapped for something else once it has been
// checked and before it is opened, as another process could.
class SwappingCalls : public FileSystemCalls
{
public:
    explicit SwappingCalls(std::function<void(const char *path)> swap)
        : m_swap(std::move(swap))
    {
    }

    int stat(const char *path, struct stat *info) const override
    {
        // The real call goes first, so the caller gets the details of the original file while the
        // path already leads to the replacement.
        const int result = FileSystemCalls::stat(path, info);
        m_swap(path);
        return result;
    }

private:
    std::function<void(const char *)> m_swap;
};

// Reading picked files: regular files only, bounded, and off the threads that quitting waits for.
class TestInputFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // All tests share one folder for the whole run, so each needs names of its own.
    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void read_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QByteArray>("bytes"); // what a successful read gives
        QTest::addColumn<QString>("error");    // null: success
        QTest::newRow("file") << "file" << qint64(100) << QByteArray("picture bytes") << QString();
        // An empty file is a success with size 0, not an error.
        QTest::newRow("empty file") << "empty" << qint64(100) << QByteArray() << QString();
        // The content is 13 bytes long and the limit is inclusive, so 13 passes and 12 is refused.
        // The message gives the limit in whole MiB, hence 0.
        QTest::newRow("exactly the limit") << "limit" << qint64(13) << QByteArray("picture bytes") << QString();
        QTest::newRow("one byte over the limit") << "limit" << qint64(12) << QByteArray() << "File too large (over 0 MiB)";
        QTest::newRow("link to a file") << "link" << qint64(100) << QByteArray("picture bytes") << QString();
        // Nothing ever writes to this FIFO, so a plain blocking open for reading would hang the
        // test.
        QTest::newRow("FIFO") << "fifo" << qint64(100) << QByteArray() << "Not a regular file";
        QTest::newRow("folder") << "folder" << qint64(100) << QByteArray() << "Not a regular file";
        // The link is followed to a device that never reaches an end, so it has to be refused by
        // its type and not by its size.
        QTest::newRow("link to dev zero") << "devzero" << qint64(100) << QByteArray() << "Not a regular file";
        QTest::newRow("missing") << "missing" << qint64(100) << QByteArray() << "File not found";
    }

    void read()
    {
        QFETCH(QString, kind);
        QFETCH(qint64, limit);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, error);
        // The row's tag keeps names apart, for example "link-link to a file". For "missing" no
        // branch below creates anything.
        const QString target = path(kind + QLatin1Char('-') + QTest::currentDataTag());
        const QByteArray content = kind == "empty" ? QByteArray() : QByteArray("picture bytes");
        if (kind == "file" || kind == "empty" || kind == "limit" || kind == "link") {
            QFile file(target + ".src");
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
            file.close();
            // A link needs its ".src" file to stay in place; the other kinds are renamed to the
            // target.
            if (kind == "link")
                QVERIFY(QFile::link(target + ".src", target));
            else
                QVERIFY(QFile::rename(target + ".src", target));
        } else if (kind == "fifo") {
            QCOMPARE(::mkfifo(QFile::encodeName(target).constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(target));
        } else if (kind == "devzero") {
            QVERIFY(QFile::link("/dev/zero", target));
        }

        const InputFile::Digest read = InputFile::digest(target, limit);

        QCOMPARE(read.error, error);
        // QString compares null and empty as equal, so the check above would let an empty error
        // pass for success. Success must be a null string.
        QCOMPARE(read.error.isNull(), error.isNull());
        if (error.isNull()) {
            QCOMPARE(read.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
            QCOMPARE(read.size, bytes.size());
        }
    }

    // What is opened is checked again: a file swapped after the check is refused, without
    // waiting for a FIFO's writer.
    void swappedAfterTheCheck_data()
    {
        QTest::addColumn<QString>("swappedIn");
        QTest::addColumn<QString>("error");
        QTest::newRow("FIFO") << "fifo" << "Not a regular file";
        QTest::newRow("folder") << "folder" << "Not a regular file";
        QTest::newRow("larger file") << "larger" << "File too large (over 0 MiB)";
    }

    void swappedAfterTheCheck()
    {
        QFETCH(QString, swappedIn);
        QFETCH(QString, error);
        const QString target = path(QStringLiteral("swapped-") + swappedIn);
        // The original is a regular file of 5 bytes, under the limit of 32, so the first check has
        // no reason to refuse it and the error must come from the replacement.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("small");
        file.close();

        // The old name is removed first because mkfifo() and mkdir() fail on one that exists. The
        // larger file has 64 bytes, twice the limit.
        const SwappingCalls calls([&](const char *native) {
            ::unlink(native);
            if (swappedIn == QLatin1String("fifo")) {
                ::mkfifo(native, 0600);
            } else if (swappedIn == QLatin1String("folder")) {
                ::mkdir(native, 0700);
            } else {
                QFile larger(QFile::decodeName(native));
                if (larger.open(QIODevice::WriteOnly))
                    larger.write(QByteArray(64, 'x'));
            }
        });
        int fd = -1;
        struct stat opened {};
        QCOMPARE(InputFile::openRegular(target, 32, &fd, &opened, calls), error);
        // After a refusal the caller holds no descriptor and has nothing to close.
        QCOMPARE(fd, -1);
    }

    // A file longer than one piece, and not a multiple of it, hashes as its whole bytes.
    void digestOfALongFile()
    {
        // The expected value below comes from this same hash class, so the class is first held to
        // a fixed digest.
        QCOMPARE(QCryptographicHash::hash("abc", QCryptographicHash::Sha256).toHex(),
                 QByteArray("ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"));
        // That is 614,407 bytes. The odd length cannot be a multiple of any even piece size, so
        // the last piece is a partial one.
        QByteArray bytes(600 * 1024 + 7, Qt::Uninitialized);
        // i * 31 alone would repeat every 256 bytes; adding i / 977 shifts the pattern along the
        // file, so a lost, repeated or swapped piece changes the hash.
        for (qsizetype i = 0; i < bytes.size(); ++i)
            bytes[i] = char(i * 31 + i / 977);
        const QString target = path(QStringLiteral("long.png"));
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();
        // No limit is passed, so the default one has to allow this size.
        const InputFile::Digest digest = InputFile::digest(target);
        QVERIFY(digest.error.isNull());
        QCOMPARE(digest.size, bytes.size());
        QCOMPARE(digest.sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
    }

    // A job stuck in the file-work pool does not keep the program from ending.
    void quittingDoesNotWaitForFileWork()
    {
        QProcess child;
        // The child is this same test program; the variable set below makes main() take the other
        // branch.
        child.setProgram(QCoreApplication::applicationFilePath());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUILLBY_TEST_BLOCKED_READ_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        child.start();
        QVERIFY(child.waitForStarted());
        // Generous: a program that waits for the job never ends at all.
        const bool ended = child.waitForFinished(30000);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the program waited for a blocked read");
        // A crash is told apart from an ordinary exit before the exit code is looked at.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Without this, a child that ended before its job ran would pass without proving anything.
        QVERIFY2(child.readAllStandardOutput().contains("job started"), "the job never ran");
    }
};

// The child of quittingDoesNotWaitForFileWork: starts a read that never returns, then quits.
static int runBlockedReadChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Nothing releases it. It is static because the job still waits on it after this function has
    // returned and its locals are gone.
    static QSemaphore never;
    QSemaphore started;
    InputFile::pool().start([&started] {
        started.release();
        never.acquire(); // stands for a read that never comes back
    });
    // Waits until the job is running, so that the program really quits with a pool thread blocked.
    started.acquire();
    std::printf("job started\n");
    // Output to a pipe is buffered, so it is flushed now and does not depend on how the exit goes.
    std::fflush(stdout);
    // Returning destroys the application object, which waits for Qt's global thread pool. A
    // blocked job there would hang the child, so this passes only if InputFile::pool() is a
    // different pool that is not waited for.
    return 0;
}

int main(int argc, char **argv)
{
    // Checked before any test runs; otherwise the child would run the whole suite and start a
    // child of its own.
    if (qEnvironmentVariableIsSet("QUILLBY_TEST_BLOCKED_READ_CHILD"))
        return runBlockedReadChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestInputFile test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_input_file.moc"
