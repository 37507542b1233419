// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"

#include "OutputIndex.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <QCoro/QCoroTask>

#include <sqlite3.h>

#include <csignal>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A connection of the test's own, as another quillby process would hold one.
class SideConnection
{
public:
    explicit SideConnection(const QString &path)
    {
        sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr);
    }
    ~SideConnection() { sqlite3_close_v2(m_db); }
    SideConnection(const SideConnection &) = delete;
    SideConnection &operator=(const SideConnection &) = delete;

    // The first column of the last row any statement gave; "<failed: …>" on a failure.
    QString exec(const QStringList &statements)
    {
        QString answer;
        for (const QString &statement : statements) {
            sqlite3_stmt *query = nullptr;
            int code = sqlite3_prepare_v2(m_db, statement.toUtf8().constData(), -1, &query, nullptr);
            if (code == SQLITE_OK)
                code = sqlite3_step(query);
            for (; code == SQLITE_ROW; code = sqlite3_step(query))
                answer = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(query, 0)));
            sqlite3_finalize(query);
            if (code != SQLITE_DONE)
                return QStringLiteral("<failed: %1: %2>").arg(statement, QString::fromUtf8(sqlite3_errmsg(m_db)));
        }
        return answer;
    }

private:
    sqlite3 *m_db = nullptr;
};

QString sqlOn(const QString &path, const QStringList &statements)
{
    return SideConnection(path).exec(statements);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray garbage(int size, quint32 seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(seed);
    for (char &c : bytes)
        c = char(generator.bounded(256));
    return bytes;
}

template<typename T>
T wait(QCoro::Task<T> &&task)
{
    return QCoro::waitFor(std::move(task));
}

void wait(QCoro::Task<> &&task)
{
    QCoro::waitFor(std::move(task));
}

// The two halves of a lookUp, asked on their own: whether the bytes are one of our outputs
// (no options: an output is one whatever shaped it), and what originals with these bytes and
// options became (read only for bytes that are not an output).
bool isOutput(OutputIndex &index, const QByteArray &sha256, qint64 size)
{
    return wait(index.lookUp(sha256, size, QString())).isOutput;
}

std::vector<OutputIndex::Original> originalsOf(OutputIndex &index, const QByteArray &sha256, qint64 size,
                                               const QString &options)
{
    return wait(index.lookUp(sha256, size, options)).originals;
}

OutputIndex::Trouble::Kind kindOf(const QSignalSpy &spy)
{
    return spy.first().first().value<OutputIndex::Trouble>().kind;
}

const QByteArray HashA = QCryptographicHash::hash("first output", QCryptographicHash::Sha256);
const QByteArray HashB = QCryptographicHash::hash("second output", QCryptographicHash::Sha256);
const QString Flat = QStringLiteral(R"({"mode":"outputFolder"})");


// An output recorded the way the pipeline records one: an original of other bytes, and what it
// became.
QCoro::Task<> recordAnOutput(OutputIndex &index, QByteArray sha256, qint64 size)
{
    const QByteArray original = QCryptographicHash::hash(sha256 + QByteArray::number(size), QCryptographicHash::Sha256);
    const QString name = QString::fromLatin1(original.toHex().left(12));
    const OutputIndex::Original made{QStringLiteral("/in/") + name, QStringLiteral("/out"),
                                     {QStringLiteral("/out/") + name, sha256, size}};
    co_await index.recordOutput(original, size + 1, Flat, made);
}

const QString OutputsLayout1 = QStringLiteral("CREATE TABLE outputs (sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                                              "PRIMARY KEY (sha256, size)) WITHOUT ROWID");
const QString OutputA = QStringLiteral("INSERT INTO outputs VALUES (X'%1', 77)").arg(QString::fromLatin1(HashA.toHex()));

// A file as the version before this one left it: output A of 77 bytes, and two originals of
// B (9 bytes) under two options, output to /o and /p. Rollback journal unless told.
QStringList layout2Statements()
{
    return {OutputsLayout1, OutputA,
            QStringLiteral("CREATE TABLE originals (sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                           "options TEXT NOT NULL, output_path TEXT NOT NULL, "
                           "output_sha256 BLOB NOT NULL, output_size INTEGER NOT NULL, "
                           "PRIMARY KEY (sha256, size, options)) WITHOUT ROWID"),
            QStringLiteral("INSERT INTO originals VALUES (X'%1', 9, '{}', '/o/b.png', X'%2', 77)")
                .arg(QString::fromLatin1(HashB.toHex()), QString::fromLatin1(HashA.toHex())),
            QStringLiteral("INSERT INTO originals VALUES (X'%1', 9, '{\"x\":1}', '/p/b.png', X'%2', 77)")
                .arg(QString::fromLatin1(HashB.toHex()), QString::fromLatin1(HashA.toHex())),
            QStringLiteral("PRAGMA user_version = 2")};
}

// The folder made read-only for whoever runs the test: a read-only bind mount of itself when
// the test may mount (root ignores file modes), its mode otherwise.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(QFile::encodeName(folder))
    {
        if (::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) == 0) {
            m_mounted = true;
            m_done = ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        } else if (::geteuid() != 0) {
            m_done = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        }
    }
    ~ReadOnlyFolder() { undo(); }
    bool done() const { return m_done; }
    void undo()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
        else if (m_done)
            QFile::setPermissions(QString::fromLocal8Bit(m_folder),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_mounted = m_done = false;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_done = false;
};

// Files of this process cannot grow past their size now, as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t limit)
    {
        ::signal(SIGXFSZ, SIG_IGN); // a failed write, not a killed process
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        lowered.rlim_cur = limit;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit() { lift(); }
    void lift() { ::setrlimit(RLIMIT_FSIZE, &m_saved); }

private:
    rlimit m_saved{};
};

} // namespace

Q_DECLARE_METATYPE(OutputIndex::Trouble::Kind)

class TestOutputIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString folder() const { return m_dir.filePath(QStringLiteral("index")); }
    QString path() const { return m_dir.filePath(QStringLiteral("index/outputs.sqlite")); }
    QStringList asideFiles() const
    {
        return QDir(folder()).entryList({QStringLiteral("*.damaged*")}, QDir::Files, QDir::Name);
    }

    // An index file of the current layout holding output A and one original.
    void makeIndexWithRows()
    {
        OutputIndex index(path());
        wait(recordAnOutput(index, HashA, 10));
        wait(index.recordOutput(HashB, 20, Flat, {QStringLiteral("/in/b.png"), QStringLiteral("/out"),
                                                    {QStringLiteral("/out/b.png"), HashA, 10}}));
    }
    void verifyRowsKept()
    {
        OutputIndex index(path());
        QVERIFY(isOutput(index, HashA, 10));
        const std::vector<OutputIndex::Original> found = originalsOf(index, HashB, 20, Flat);
        QCOMPARE(found.size(), size_t(1));
        QCOMPARE(found.front().output.path, QStringLiteral("/out/b.png"));
    }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(folder()));
    }

    void finds_only_what_was_added_data()
    {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("found");
        QTest::newRow("same hash and size") << HashA << qint64(1234) << true;
        QTest::newRow("same hash, other size") << HashA << qint64(1235) << false;
        QTest::newRow("other hash, same size") << HashB << qint64(1234) << false;
    }

    void finds_only_what_was_added()
    {
        QFETCH(QByteArray, hash);
        QFETCH(qint64, size);
        QFETCH(bool, found);
        ConsoleCapture console;
        OutputIndex index(path());
        QSignalSpy off(&index, &OutputIndex::recordingOff);
        QVERIFY(!isOutput(index, HashA, 1234)); // a missing index starts empty
        wait(recordAnOutput(index, HashA, 1234));
        wait(recordAnOutput(index, HashA, 1234)); // twice is harmless
        QCOMPARE(isOutput(index, hash, size), found);
        QCOMPARE(console.lines(), QStringList());
        QCOMPARE(off.size(), 0);
    }

    // Two indexes on one file, as two processes would have: each sees what the other wrote,
    // also when both write at once.
    void two_indexes_share_one_file()
    {
        OutputIndex first(path());
        OutputIndex second(path());
        QSignalSpy firstOff(&first, &OutputIndex::recordingOff);
        QSignalSpy secondOff(&second, &OutputIndex::recordingOff);
        std::vector<QCoro::Task<>> writes;
        for (int i = 0; i < 50; ++i) {
            writes.push_back(recordAnOutput(first, HashA, i));
            writes.push_back(recordAnOutput(second, HashB, i));
        }
        for (QCoro::Task<> &write : writes)
            wait(std::move(write));
        for (const QSignalSpy *off : {&firstOff, &secondOff}) {
            if (!off->isEmpty())
                QFAIL(qPrintable(off->first().first().value<OutputIndex::Trouble>().detail));
        }
        for (int i = 0; i < 50; ++i) {
            QVERIFY(isOutput(first, HashB, i));
            QVERIFY(isOutput(second, HashA, i));
        }
        QCOMPARE(sqlOn(path(), {QStringLiteral("PRAGMA journal_mode")}), QStringLiteral("wal"));
    }

    void default_file_beside_preferences()
    {
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        {
            OutputIndex index;
            wait(recordAnOutput(index, HashA, 1));
            QCOMPARE(index.filePath(), m_dir.filePath(QStringLiteral("data/quillby/outputs.sqlite")));
        }
        qputenv("XDG_DATA_HOME", saved);
        OutputIndex again(m_dir.filePath(QStringLiteral("data/quillby/outputs.sqlite")));
        QVERIFY(isOutput(again, HashA, 1));
    }

    // Calls left running when the index goes away are finished, then the file is closed.
    void finishes_queued_writes_when_destroyed()
    {
        {
            OutputIndex index(path());
            for (int i = 0; i < 200; ++i)
                recordAnOutput(index, HashA, i); // not waited for
        }
        // The last connection closed: SQLite itself folded the log into the file.
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral("-wal")));
        QCOMPARE(sqlOn(path(), {QStringLiteral("SELECT count(*) FROM outputs")}), QStringLiteral("200"));
    }

    // Every output of originals with these bytes and options, newest first; one record per
    // original path, options and target folder.
    void remembers_originals()
    {
        const auto original = [](const QString &in, const QString &folder, const QString &out) {
            return OutputIndex::Original{in, folder, {out, HashB, 50}};
        };
        {
            OutputIndex index(path());
            QVERIFY(originalsOf(index, HashA, 100, Flat).empty());
            wait(index.recordOutput(HashA, 100, Flat, original("/in/a.png", "/out", "/out/a.png")));
            wait(index.recordOutput(HashA, 100, Flat, original("/in/twin.png", "/out", "/out/twin.png")));
            wait(index.recordOutput(HashA, 100, Flat, original("/in/a.png", "/other", "/other/a.png")));
            // The same original, options and folder: replaces, and is now the newest.
            wait(index.recordOutput(HashA, 100, Flat, original("/in/a.png", "/out", "/out/a_1.png")));
        }
        OutputIndex index(path());
        const std::vector<OutputIndex::Original> found = originalsOf(index, HashA, 100, Flat);
        QStringList outputs;
        for (const OutputIndex::Original &one : found) {
            outputs << one.output.path;
            QCOMPARE(one.output.sha256, HashB);
            QCOMPARE(one.output.size, qint64(50));
        }
        QCOMPARE(outputs, (QStringList{"/out/a_1.png", "/other/a.png", "/out/twin.png"}));
        QCOMPARE(found.front().originalPath, QStringLiteral("/in/a.png"));
        QCOMPARE(found.front().targetFolder, QStringLiteral("/out"));
        QVERIFY(originalsOf(index, HashA, 100, QStringLiteral(R"({"mode":"nextToOriginal"})")).empty());
        QVERIFY(originalsOf(index, HashA, 101, Flat).empty());
        QVERIFY(originalsOf(index, HashB, 100, Flat).empty());
        // An original is not an output.
        QVERIFY(!isOutput(index, HashA, 100));
    }

    // What the pipeline asks per file: one look-up answers both questions, and one record
    // makes the original findable and its output known as ours.
    void looks_up_what_was_recorded_data()
    {
        QTest::addColumn<QByteArray>("hash");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QString>("options");
        QTest::addColumn<bool>("isOutput");
        QTest::addColumn<QStringList>("outputs");
        QTest::newRow("the output") << HashB << qint64(50) << Flat << true << QStringList();
        QTest::newRow("the original") << HashA << qint64(100) << Flat << false << QStringList{"/out/a.png"};
        QTest::newRow("other options") << HashA << qint64(100) << QStringLiteral("{}") << false << QStringList();
        QTest::newRow("other size") << HashA << qint64(101) << Flat << false << QStringList();
    }

    void looks_up_what_was_recorded()
    {
        QFETCH(QByteArray, hash);
        QFETCH(qint64, size);
        QFETCH(QString, options);
        QFETCH(bool, isOutput);
        QFETCH(QStringList, outputs);
        OutputIndex index(path());
        QSignalSpy off(&index, &OutputIndex::recordingOff);
        wait(index.recordOutput(HashA, 100, Flat, {QStringLiteral("/in/a.png"), QStringLiteral("/out"),
                                                   {QStringLiteral("/out/a.png"), HashB, 50}}));
        const OutputIndex::Known known = wait(index.lookUp(hash, size, options));
        QCOMPARE(known.isOutput, isOutput);
        QStringList found;
        for (const OutputIndex::Original &one : known.originals)
            found << one.output.path;
        QCOMPARE(found, outputs);
        QCOMPARE(off.size(), 0);
    }

    // An original kept as it was (its output is its own bytes) is recorded for its options
    // only: it is found again with them, and is no output for any other options.
    void a_kept_original_is_no_output()
    {
        OutputIndex index(path());
        const OutputIndex::Original kept{QStringLiteral("/in/a.png"), QStringLiteral("/out"),
                                         {QStringLiteral("/out/a.png"), HashA, 100}};
        wait(index.recordOutput(HashA, 100, Flat, kept));
        const OutputIndex::Known same = wait(index.lookUp(HashA, 100, Flat));
        QVERIFY(!same.isOutput);
        QCOMPARE(same.originals.size(), size_t(1));
        QCOMPARE(same.originals.front().output.path, QStringLiteral("/out/a.png"));
        const OutputIndex::Known other = wait(index.lookUp(HashA, 100, QStringLiteral(R"({"mode":"outputFolder","convert":"webp"})")));
        QVERIFY(!other.isOutput);
        QVERIFY(other.originals.empty());
    }

    // Records asked for while the worker is busy go into the file together; none is lost,
    // whichever call's turn wrote it, and each call returns only once its record is in.
    void records_asked_together_all_land()
    {
        const int count = 300;
        {
            OutputIndex index(path());
            std::vector<QCoro::Task<>> writes;
            for (int i = 0; i < count; ++i) {
                const QString name = QStringLiteral("/in/%1.png").arg(i);
                writes.push_back(index.recordOutput(HashA, i, Flat, {name, QStringLiteral("/out"),
                                                                      {name + QStringLiteral(".out"), HashB, i}}));
            }
            wait(std::move(writes.front()));
            // The first answer came: at least its own record is readable by anyone now.
            QCOMPARE(sqlOn(path(), {QStringLiteral("SELECT count(*) FROM originals WHERE size = 0")}),
                     QStringLiteral("1"));
            for (size_t i = 1; i < writes.size(); ++i)
                wait(std::move(writes[i]));
            QCOMPARE(sqlOn(path(), {QStringLiteral("SELECT count(*) FROM originals")}), QString::number(count));
            QCOMPARE(sqlOn(path(), {QStringLiteral("SELECT count(*) FROM outputs")}), QString::number(count));
        }
        OutputIndex again(path());
        const OutputIndex::Known known = wait(again.lookUp(HashA, count - 1, Flat));
        QCOMPARE(known.originals.size(), size_t(1));
        QCOMPARE(known.originals.front().output.size, qint64(count - 1));
    }

    // Another process writing for longer than one busy wait: every call waits its turn on
    // the worker while this thread's event loop goes on; nothing is set aside, no row is lost.
    void waits_out_a_busy_file_data()
    {
        QTest::addColumn<bool>("layout2");
        QTest::newRow("writer on the index (WAL)") << false;
        // Rollback journal: the lock holds readers too, and the migration must wait.
        QTest::newRow("layout 2 file locked before it is opened") << true;
    }

    void waits_out_a_busy_file()
    {
        QFETCH(bool, layout2);
        qint64 known = 10;
        if (layout2) {
            sqlOn(path(), layout2Statements());
            known = 77;
        } else {
            makeIndexWithRows();
        }
        ConsoleCapture console;
        const OutputIndex::Limits limits{200, 30000};
        OutputIndex index(path(), limits);
        QSignalSpy off(&index, &OutputIndex::recordingOff);
        if (!layout2)
            QVERIFY(isOutput(index, HashA, known));

        SideConnection other(path());
        QCOMPARE(other.exec({QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("INSERT INTO outputs VALUES (X'00', 1)")}),
                 QString());
        // Let go after several busy waits, from this thread's event loop.
        bool released = false;
        QTimer release; // gone with this test, whatever happens in it
        release.setSingleShot(true);
        connect(&release, &QTimer::timeout, [&] {
            QCOMPARE(other.exec({QStringLiteral("COMMIT")}), QString());
            released = true;
        });
        release.start(5 * limits.busyWaitMs);
        QCoro::Task<> adding = recordAnOutput(index, HashB, 30);
        QCoro::Task<OutputIndex::Known> reading = index.lookUp(HashA, known, QString());
        wait(std::move(adding));
        QVERIFY(released);
        QVERIFY(wait(std::move(reading)).isOutput);
        QVERIFY(isOutput(index, HashB, 30));
        QVERIFY(isOutput(index, QByteArray(1, '\0'), 1));
        QCOMPARE(off.size(), 0);
        QCOMPARE(asideFiles(), QStringList());
        QVERIFY(console.lines().filter(QStringLiteral("damaged")).isEmpty());
    }

    // Busy past every wait: this run records nothing more and says so once; the file is kept.
    void gives_up_on_a_file_busy_for_too_long()
    {
        makeIndexWithRows();
        OutputIndex index(path(), OutputIndex::Limits{100, 500});
        QSignalSpy off(&index, &OutputIndex::recordingOff);
        QVERIFY(isOutput(index, HashA, 10));
        {
            SideConnection other(path());
            QCOMPARE(other.exec({QStringLiteral("BEGIN EXCLUSIVE"), QStringLiteral("DELETE FROM outputs")}),
                     QString());
            wait(recordAnOutput(index, HashB, 30));
            wait(recordAnOutput(index, HashB, 31));
            QVERIFY(isOutput(index, HashA, 10)); // readers are not held up in WAL
            QCOMPARE(other.exec({QStringLiteral("ROLLBACK")}), QString());
        }
        QCOMPARE(off.size(), 1);
        QCOMPARE(kindOf(off), OutputIndex::Trouble::Kind::Busy);
        wait(recordAnOutput(index, HashB, 32)); // off for the rest of the run, even when free again
        QVERIFY(!isOutput(index, HashB, 32));
        QCOMPARE(off.size(), 1);
        QCOMPARE(asideFiles(), QStringList());
        verifyRowsKept();
    }

    // Ordinary failures leave the file as it is: told once, recording off, rows kept.
    void a_read_only_folder_turns_recording_off()
    {
        makeIndexWithRows();
        const QByteArray before = readFile(path());
        ReadOnlyFolder readOnly(folder());
        if (!readOnly.done())
            QSKIP("cannot make a folder read-only here");
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            wait(recordAnOutput(index, HashB, 30));
            wait(index.recordOutput(HashA, 40, Flat, {QStringLiteral("/in/c.png"), QStringLiteral("/out"),
                                                        {QStringLiteral("/out/c.png"), HashB, 30}}));
            isOutput(index, HashA, 10);
            QCOMPARE(off.size(), 1);
            QCOMPARE(kindOf(off), OutputIndex::Trouble::Kind::ReadOnly);
        }
        readOnly.undo();
        QCOMPARE(readFile(path()), before);
        QCOMPARE(asideFiles(), QStringList());
        QVERIFY(console.lines().filter(QStringLiteral("damaged")).isEmpty());
        verifyRowsKept();
        OutputIndex index(path());
        QVERIFY(!isOutput(index, HashB, 30));
    }

    void a_full_disk_turns_recording_off()
    {
        makeIndexWithRows();
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            QVERIFY(isOutput(index, HashA, 10));
            wait(recordAnOutput(index, HashA, 11)); // the log file now exists, with room for nothing more
            FileSizeLimit full(rlim_t(QFileInfo(path() + QStringLiteral("-wal")).size()));
            wait(index.recordOutput(HashA, 40, Flat, {QStringLiteral("/in/c.png"), QStringLiteral("/out"),
                                                        {QStringLiteral("/out/c.png"), HashB, 30}}));
            wait(recordAnOutput(index, HashB, 30));
            const bool stillReads = isOutput(index, HashA, 10);
            full.lift();
            QVERIFY(stillReads);
            QCOMPARE(off.size(), 1);
            const OutputIndex::Trouble trouble = off.first().first().value<OutputIndex::Trouble>();
            QVERIFY2(trouble.kind == OutputIndex::Trouble::Kind::NoSpace
                         || trouble.kind == OutputIndex::Trouble::Kind::Failed,
                     qPrintable(trouble.detail));
        }
        QCOMPARE(asideFiles(), QStringList());
        QVERIFY(console.lines().filter(QStringLiteral("damaged")).isEmpty());
        verifyRowsKept();
        OutputIndex index(path());
        QVERIFY(isOutput(index, HashA, 11));
        QVERIFY(!isOutput(index, HashB, 30));
    }

    void unwritable_location()
    {
        // A folder cannot be made under a regular file, whoever runs the test.
        const QString blocker = m_dir.filePath(QStringLiteral("plain-file"));
        writeFile(blocker, "x");
        OutputIndex index(blocker + QStringLiteral("/quillby/outputs.sqlite"));
        QSignalSpy off(&index, &OutputIndex::recordingOff);
        wait(recordAnOutput(index, HashA, 5));
        QVERIFY(!isOutput(index, HashA, 5));
        QCOMPARE(off.size(), 1);
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }

    // Only what SQLite calls corrupt or no database is set aside, as .damaged, .damaged.1 …,
    // every copy kept; the index goes on with a new file.
    void sets_aside_a_damaged_file_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("text file") << QStringLiteral("text");
        QTest::newRow("truncated database") << QStringLiteral("truncated");
    }

    void sets_aside_a_damaged_file()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("random")) {
            writeFile(path(), garbage(8192, 42));
        } else if (kind == QLatin1String("text")) {
            writeFile(path(), "these are the outputs, one a line:\nshrunk.png\n");
        } else {
            makeIndexWithRows();
            QCOMPARE(sqlOn(path(), {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 100 UNION ALL SELECT i + 1 FROM n "
                                                   "WHERE i < 1000) INSERT INTO outputs SELECT randomblob(32), i FROM n"),
                                    QStringLiteral("PRAGMA page_count")}).toInt()
                         > 4,
                     true);
            QVERIFY(QFile::resize(path(), 2 * 4096));
        }
        const QByteArray first = readFile(path());

        ConsoleCapture console;
        {
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            QVERIFY(!isOutput(index, HashA, 10)); // its rows went with it
            wait(recordAnOutput(index, HashA, 5));
            QVERIFY(isOutput(index, HashA, 5));
            QCOMPARE(off.size(), 0);
        }
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(QStringLiteral("output index damaged")),
                 qPrintable(console.lines().first()));
        QCOMPARE(asideFiles(), QStringList{QStringLiteral("outputs.sqlite.damaged")});
        QCOMPARE(readFile(path() + QStringLiteral(".damaged")), first);

        // Damaged again: the first copy stays, the second goes beside it.
        const QByteArray second = garbage(4096, 7);
        writeFile(path(), second);
        {
            OutputIndex index(path());
            wait(recordAnOutput(index, HashB, 6));
            QVERIFY(isOutput(index, HashB, 6));
        }
        QCOMPARE(asideFiles(),
                 (QStringList{QStringLiteral("outputs.sqlite.damaged"), QStringLiteral("outputs.sqlite.damaged.1")}));
        QCOMPARE(readFile(path() + QStringLiteral(".damaged")), first);
        QCOMPARE(readFile(path() + QStringLiteral(".damaged.1")), second);
        QCOMPARE(console.lines().size(), 2);
    }

    // A damaged file that another connection still has open (another process, or another
    // index of this one) is not renamed under it: recording is off for this run and the file
    // stays; once nobody else holds it, it is set aside with its companions.
    void a_damaged_file_in_use_stays()
    {
        makeIndexWithRows();
        ConsoleCapture console;
        QByteArray damaged;
        {
            SideConnection other(path());
            QCOMPARE(other.exec({QStringLiteral("SELECT count(*) FROM outputs")}), QStringLiteral("1"));
            QVERIFY(QFileInfo::exists(path() + QStringLiteral("-shm")));
            QFile file(path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QCOMPARE(file.write(garbage(100, 3)), qint64(100)); // the header: no database any more
            file.close();
            damaged = readFile(path());
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            QVERIFY(!isOutput(index, HashA, 10));
            wait(recordAnOutput(index, HashB, 30));
            QCOMPARE(off.size(), 1);
            QCOMPARE(kindOf(off), OutputIndex::Trouble::Kind::DamagedInUse);
            QCOMPARE(asideFiles(), QStringList());
            QCOMPARE(readFile(path()), damaged);
        }
        QVERIFY(console.lines().filter(QStringLiteral("kept as")).isEmpty());
        {
            OutputIndex index(path());
            wait(recordAnOutput(index, HashB, 30));
            QVERIFY(isOutput(index, HashB, 30));
        }
        QCOMPARE(readFile(path() + QStringLiteral(".damaged")), damaged);
        QCOMPARE(console.lines().filter(QStringLiteral("kept as")).size(), 1);
    }

    // A database that is not ours, or one a newer version wrote, is neither read nor changed.
    void leaves_a_file_it_does_not_know_alone_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<OutputIndex::Trouble::Kind>("kind");
        QTest::newRow("newer layout") << QStringList{QStringLiteral("CREATE TABLE future (x)"),
                                                     QStringLiteral("PRAGMA user_version = 9")}
                                      << OutputIndex::Trouble::Kind::NewerLayout;
        QTest::newRow("other table layout")
            << QStringList{QStringLiteral("CREATE TABLE outputs (name TEXT)"),
                           QStringLiteral("INSERT INTO outputs VALUES ('a.png')")}
            << OutputIndex::Trouble::Kind::ForeignLayout;
        QTest::newRow("other key") << QStringList{QStringLiteral("CREATE TABLE outputs (sha256 BLOB, size INTEGER)")}
                                   << OutputIndex::Trouble::Kind::ForeignLayout;
        QTest::newRow("other tables") << QStringList{QStringLiteral("CREATE TABLE photos (path TEXT)")}
                                      << OutputIndex::Trouble::Kind::ForeignLayout;
    }

    void leaves_a_file_it_does_not_know_alone()
    {
        QFETCH(QStringList, statements);
        QFETCH(OutputIndex::Trouble::Kind, kind);
        QCOMPARE(sqlOn(path(), statements), QString());
        const QByteArray before = readFile(path());
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            wait(recordAnOutput(index, HashA, 5));
            QVERIFY(!isOutput(index, HashA, 5));
            QCOMPARE(off.size(), 1);
            QCOMPARE(kindOf(off), kind);
        }
        QCOMPARE(readFile(path()), before);
        QCOMPARE(asideFiles(), QStringList());
        QCOMPARE(console.lines(), QStringList());
    }

    // Files of older layouts are brought up to date in place, keeping every row, once.
    void migrates_older_layouts_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<bool>("hadOriginals");
        QTest::newRow("layout 1: outputs only")
            << QStringList{QStringLiteral("PRAGMA journal_mode=WAL"), OutputsLayout1, OutputA} << false;
        QTest::newRow("layout 2: outputs and originals")
            << (QStringList{QStringLiteral("PRAGMA journal_mode=WAL")} + layout2Statements()) << true;
    }

    void migrates_older_layouts()
    {
        QFETCH(QStringList, statements);
        QFETCH(bool, hadOriginals);
        sqlOn(path(), statements);
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QSignalSpy off(&index, &OutputIndex::recordingOff);
            QVERIFY(isOutput(index, HashA, 77));
            const std::vector<OutputIndex::Original> old = originalsOf(index, HashB, 9, QStringLiteral("{}"));
            QCOMPARE(old.size(), size_t(hadOriginals ? 1 : 0));
            if (hadOriginals) {
                // Where it came from was never recorded; where its output went was.
                QCOMPARE(old.front().originalPath, QString());
                QCOMPARE(old.front().targetFolder, QStringLiteral("/o"));
                QCOMPARE(old.front().output.path, QStringLiteral("/o/b.png"));
                QCOMPARE(old.front().output.sha256, HashA);
                QCOMPARE(originalsOf(index, HashB, 9, QStringLiteral(R"({"x":1})")).size(), size_t(1));
            }
            wait(index.recordOutput(HashB, 9, QStringLiteral("{}"), {QStringLiteral("/in/b.png"), QStringLiteral("/o"),
                                                                       {QStringLiteral("/o/b_1.png"), HashA, 77}}));
            QCOMPARE(originalsOf(index, HashB, 9, QStringLiteral("{}")).size(), size_t(hadOriginals ? 2 : 1));
            QCOMPARE(off.size(), 0);
        }
        QCOMPARE(console.lines(), QStringList{QStringLiteral("output index brought up to layout 3")});
        QCOMPARE(asideFiles(), QStringList());
        QCOMPARE(sqlOn(path(), {QStringLiteral("PRAGMA user_version")}), QStringLiteral("3"));
        // Once only.
        OutputIndex again(path());
        QVERIFY(isOutput(again, HashA, 77));
        QCOMPARE(console.lines().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestOutputIndex)
#include "tst_output_index.moc"
