// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"

#include "OutputIndex.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs statements on the file through a connection of its own, closed before returning.
QString sqlOn(const QString &path, const QStringList &statements)
{
    QString answer;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("test-side"));
        db.setDatabaseName(path);
        if (!db.open())
            return QStringLiteral("<open failed>");
        QSqlQuery query(db);
        for (const QString &statement : statements) {
            if (!query.exec(statement))
                return QStringLiteral("<failed: %1>").arg(statement);
            if (query.next())
                answer = query.value(0).toString();
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("test-side"));
    return answer;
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

const QByteArray HashA = QCryptographicHash::hash("first output", QCryptographicHash::Sha256);
const QByteArray HashB = QCryptographicHash::hash("second output", QCryptographicHash::Sha256);

} // namespace

class TestOutputIndex : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path() const { return m_dir.filePath(QStringLiteral("index/outputs.sqlite")); }

private slots:
    void init()
    {
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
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
        QVERIFY(index.isAvailable());
        QVERIFY(!index.contains(HashA, 1234)); // a missing index starts empty
        index.add(HashA, 1234);
        index.add(HashA, 1234); // twice is harmless
        QCOMPARE(index.contains(hash, size), found);
        QCOMPARE(console.lines(), QStringList());
    }

    void persists_across_instances()
    {
        {
            OutputIndex index(path());
            index.add(HashA, 10);
        }
        {
            OutputIndex index(path());
            QVERIFY(index.contains(HashA, 10));
            QVERIFY(!index.contains(HashB, 10));
            index.add(HashB, 20);
        }
        // Two at once on one file, each with its own connection.
        OutputIndex first(path());
        OutputIndex second(path());
        QVERIFY(first.contains(HashB, 20));
        QVERIFY(second.contains(HashA, 10));
        QCOMPARE(sqlOn(path(), {QStringLiteral("PRAGMA journal_mode")}), QStringLiteral("wal"));
    }

    void default_file_beside_preferences()
    {
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toLocal8Bit());
        {
            OutputIndex index;
            index.add(HashA, 1);
            QCOMPARE(index.filePath(), m_dir.filePath(QStringLiteral("data/quillby/outputs.sqlite")));
        }
        qputenv("XDG_DATA_HOME", saved);
        QVERIFY(OutputIndex(m_dir.filePath(QStringLiteral("data/quillby/outputs.sqlite"))).contains(HashA, 1));
    }

    void replaces_a_damaged_file_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("random bytes") << QStringLiteral("random");
        QTest::newRow("text file") << QStringLiteral("text");
        QTest::newRow("other table layout") << QStringLiteral("layout");
        QTest::newRow("other key") << QStringLiteral("key");
    }

    void replaces_a_damaged_file()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        if (kind == QLatin1String("random")) {
            QByteArray bytes(8192, Qt::Uninitialized);
            QRandomGenerator generator(42);
            for (char &c : bytes)
                c = char(generator.bounded(256));
            writeFile(path(), bytes);
        } else if (kind == QLatin1String("text")) {
            writeFile(path(), "these are the outputs, one a line:\nshrunk.png\n");
        } else if (kind == QLatin1String("layout")) {
            QCOMPARE(sqlOn(path(), {QStringLiteral("CREATE TABLE outputs (name TEXT)"),
                                    QStringLiteral("INSERT INTO outputs VALUES ('a.png')")}),
                     QString());
        } else {
            QCOMPARE(sqlOn(path(), {QStringLiteral("CREATE TABLE outputs (sha256 BLOB, size INTEGER)")}), QString());
        }
        const QByteArray before = readFile(path());

        ConsoleCapture console;
        {
            OutputIndex index(path());
            QVERIFY(index.isAvailable());
            QCOMPARE(console.lines().size(), 1);
            QVERIFY2(console.lines().first().startsWith(QStringLiteral("output index damaged, starting a new one: ")),
                     qPrintable(console.lines().first()));
            QVERIFY(!index.contains(HashA, 5));
            index.add(HashA, 5);
            QVERIFY(index.contains(HashA, 5));
        }
        QCOMPARE(readFile(path() + QStringLiteral(".damaged")), before);
        // The new file is sound: no second line on the next start.
        OutputIndex again(path());
        QVERIFY(again.contains(HashA, 5));
        QCOMPARE(console.lines().size(), 1);
    }

    void rebuilds_when_a_query_fails()
    {
        OutputIndex index(path());
        index.add(HashA, 5);
        QCOMPARE(sqlOn(path(), {QStringLiteral("DROP TABLE outputs")}), QString());
        ConsoleCapture console;
        QVERIFY(!index.contains(HashA, 5));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(QStringLiteral("output index damaged, starting a new one: ")),
                 qPrintable(console.lines().first()));
        index.add(HashB, 6);
        QVERIFY(index.contains(HashB, 6));
        QCOMPARE(console.lines().size(), 1);
    }

    // What an original became, per options; the latest record wins.
    void remembers_originals()
    {
        const OutputIndex::Output first{QStringLiteral("/out/a.png"), HashB, 50};
        const OutputIndex::Output second{QStringLiteral("/out/a_1.png"), HashB, 50};
        const QString flat = QStringLiteral(R"({"mode":"outputFolder"})");
        {
            OutputIndex index(path());
            QCOMPARE(index.findOriginal(HashA, 100, flat), std::nullopt);
            index.recordOriginal(HashA, 100, flat, first);
        }
        OutputIndex index(path());
        const std::optional<OutputIndex::Output> found = index.findOriginal(HashA, 100, flat);
        QVERIFY(found);
        QCOMPARE(found->path, first.path);
        QCOMPARE(found->sha256, HashB);
        QCOMPARE(found->size, qint64(50));
        QCOMPARE(index.findOriginal(HashA, 100, QStringLiteral(R"({"mode":"nextToOriginal"})")), std::nullopt);
        QCOMPARE(index.findOriginal(HashA, 101, flat), std::nullopt);
        QCOMPARE(index.findOriginal(HashB, 100, flat), std::nullopt);
        index.recordOriginal(HashA, 100, flat, second);
        QCOMPARE(index.findOriginal(HashA, 100, flat)->path, second.path);
        // An original is not an output.
        QVERIFY(!index.contains(HashA, 100));
    }

    // A file from the version that knew outputs only is brought up to date in place: its
    // outputs stay known, originals can be recorded, nothing is set aside.
    void migrates_the_outputs_only_layout()
    {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QCOMPARE(sqlOn(path(), {QStringLiteral("PRAGMA journal_mode=WAL"),
                                QStringLiteral("CREATE TABLE outputs (sha256 BLOB NOT NULL, size INTEGER NOT NULL, "
                                               "PRIMARY KEY (sha256, size)) WITHOUT ROWID"),
                                QStringLiteral("INSERT INTO outputs VALUES (X'%1', 77)").arg(QString::fromLatin1(HashA.toHex()))}),
                 QStringLiteral("wal"));
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QVERIFY(index.isAvailable());
            QVERIFY(index.contains(HashA, 77));
            index.recordOriginal(HashB, 9, QStringLiteral("{}"), {QStringLiteral("/o/b.png"), HashA, 77});
            QCOMPARE(index.findOriginal(HashB, 9, QStringLiteral("{}"))->path, QStringLiteral("/o/b.png"));
        }
        QCOMPARE(console.lines(), QStringList{QStringLiteral("output index brought up to layout 2")});
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral(".damaged")));
        QCOMPARE(sqlOn(path(), {QStringLiteral("PRAGMA user_version")}), QStringLiteral("2"));
        // Once only.
        OutputIndex again(path());
        QVERIFY(again.contains(HashA, 77));
        QCOMPARE(console.lines().size(), 1);
    }

    // An index written by a newer version is left alone, not read and not replaced.
    void leaves_a_newer_layout_alone()
    {
        QVERIFY(QDir().mkpath(QFileInfo(path()).absolutePath()));
        QCOMPARE(sqlOn(path(), {QStringLiteral("CREATE TABLE future (x)"), QStringLiteral("PRAGMA user_version = 9")}),
                 QString());
        const QByteArray before = readFile(path());
        ConsoleCapture console;
        {
            OutputIndex index(path());
            QVERIFY(!index.isAvailable());
            index.add(HashA, 5);
            QVERIFY(!index.contains(HashA, 5));
        }
        QCOMPARE(readFile(path()), before);
        QVERIFY(!QFileInfo::exists(path() + QStringLiteral(".damaged")));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().contains(QStringLiteral("newer version")), qPrintable(console.lines().first()));
    }

    void unwritable_location()
    {
        // A folder cannot be made under a regular file, whoever runs the test.
        const QString blocker = m_dir.filePath(QStringLiteral("plain-file"));
        writeFile(blocker, "x");
        ConsoleCapture console;
        OutputIndex index(blocker + QStringLiteral("/quillby/outputs.sqlite"));
        QVERIFY(!index.isAvailable());
        index.add(HashA, 5);
        QVERIFY(!index.contains(HashA, 5));
        QCOMPARE(console.lines().size(), 1);
        QVERIFY2(console.lines().first().startsWith(QStringLiteral("output index unavailable: ")),
                 qPrintable(console.lines().first()));
        QCOMPARE(readFile(blocker), QByteArray("x"));
    }
};

QTEST_GUILESS_MAIN(TestOutputIndex)
#include "tst_output_index.moc"
