// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Opens an existing file in place and cuts it to nothing, so writing to a temporary's path fills
// the very file its holder has, while a free name gets a new file. The checks leave only this
// helper when they fail: the failure is recorded, but the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A file that can't be opened reads as "<missing>", not as empty bytes, so a comparison tells a
// vanished file from an empty one.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Moves the modification time back by the given seconds; a negative number puts it ahead, so -2
// means two seconds from now. ReadWrite is used because it keeps the content, where WriteOnly
// alone would truncate it.
void age(const QString &path, int seconds)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(-seconds), QFileDevice::FileModificationTime));
}

} // namespace

// Outputs appear whole under their final name or not at all, and never over another file.
class TestOutputFile : public QObject
{
    Q_OBJECT

    std::optional<QTemporaryDir> m_dir;

    QString at(const QString &name) const { return m_dir->filePath(name); }
    // Temporary names start with a dot, so Hidden is needed to see them, and System adds broken
    // links. Without "." and "..", an empty folder compares equal to an empty list.
    QStringList entries() const
    {
        return QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name);
    }

    // Gives null when no temporary could be made, so callers check the pointer before using it.
    // The bytes go in by path while the returned holder keeps the file.
    std::unique_ptr<OutputFile::Temporary> temporaryWith(const QByteArray &bytes)
    {
        QString error;
        auto temporary = OutputFile::createTemporary(m_dir->path(), &error);
        if (!temporary)
            return nullptr;
        writeFile(temporary->path(), bytes);
        return temporary;
    }

private slots:
    // Runs before each test and each data row. Replacing the old QTemporaryDir deletes its folder,
    // so no row sees files of the one before.
    void init()
    {
        m_dir.emplace();
        QVERIFY(m_dir->isValid());
    }

    void candidates_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keepStem");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one dot") << "photo.png" << false << QStringList{"photo.png", "photo_1.png", "photo_2.png"};
        // Without keepStem the stem ends at the first dot and the suffix starts at the last:
        // "a.b.png" is unchanged at counter 0, then becomes "a" + "_1" + ".png", losing the "b".
        QTest::newRow("several dots") << "a.b.png" << false << QStringList{"a.b.png", "a_1.png", "a_2.png"};
        // With keepStem the cut is at the last dot, so "a.min" survives and the counter follows
        // it.
        QTest::newRow("several dots, stem kept") << "a.min.png" << true << QStringList{"a.min.png", "a.min_1.png", "a.min_2.png"};
        // With no dot the whole name serves as both stem and suffix, hence "README_1.README".
        QTest::newRow("no dot") << "README" << false << QStringList{"README", "README_1.README", "README_2.README"};
    }

    void candidates()
    {
        QFETCH(QString, name);
        QFETCH(bool, keepStem);
        QFETCH(QStringList, expected);
        // The position in the expected list is the counter; 0 stands for the plain name.
        for (int counter = 0; counter < expected.size(); ++counter)
            QCOMPARE(OutputFile::candidate(QStringLiteral("/out"), name, counter, keepStem),
                     QStringLiteral("/out/") + expected.at(counter));
    }

    void temporaryIsHiddenAndOurs()
    {
        QString error;
        auto temporary = OutputFile::createTemporary(m_dir->path(), &error);
        QVERIFY2(temporary, qPrintable(error));
        const QString name = QFileInfo(temporary->path()).fileName();
        QVERIFY2(name.startsWith(QStringLiteral(".quillby-")) && name.endsWith(QStringLiteral(".part")), qPrintable(name));
        QVERIFY(OutputFile::isTemporaryName(name));
        QCOMPARE(temporary->folder(), m_dir->path());
        QCOMPARE(QFileInfo(temporary->path()).size(), 0);
        temporary.reset(); // never claimed: gone
        QCOMPARE(entries(), QStringList());
    }

    void temporaryInAFolderThatCannotHoldOne()
    {
        writeFile(at("plain-file"), "x");
        QString error;
        QVERIFY(!OutputFile::createTemporary(at("plain-file"), &error));
        // Checked after the first call only: the string keeps that message, so a second check
        // would prove nothing about the missing folder.
        QVERIFY(!error.isEmpty());
        QVERIFY(!OutputFile::createTemporary(at("missing"), &error));
        QCOMPARE(entries(), QStringList{"plain-file"});
    }

    // Whatever is at the name stays as it is; only a free name is taken.
    void claimNeverReplaces_data()
    {
        QTest::addColumn<QString>("inTheWay");
        QTest::addColumn<int>("claim");
        QTest::newRow("free") << "" << int(OutputFile::Claim::Done);
        QTest::newRow("a file") << "file" << int(OutputFile::Claim::Taken);
        QTest::newRow("an empty file") << "empty" << int(OutputFile::Claim::Taken);
        QTest::newRow("a folder") << "folder" << int(OutputFile::Claim::Taken);
        // An existence test follows links and would call this name free, though a link occupies
        // it.
        QTest::newRow("a dangling link") << "dangling" << int(OutputFile::Claim::Taken);
    }

    void claimNeverReplaces()
    {
        QFETCH(QString, inTheWay);
        QFETCH(int, claim);
        const QString target = at("photo.png");
        if (inTheWay == "file")
            writeFile(target, "someone else's");
        else if (inTheWay == "empty")
            writeFile(target, "");
        else if (inTheWay == "folder")
            QVERIFY(QDir().mkdir(target));
        else if (inTheWay == "dangling")
            QVERIFY(QFile::link(at("nowhere.png"), target));
        auto temporary = temporaryWith("whole output");
        QVERIFY(temporary);
        // Remembered before the claim, since the file is expected to leave this name and the
        // holder is later destroyed.
        const QString temporaryPath = temporary->path();

        QString error;
        QCOMPARE(int(OutputFile::claim(*temporary, target, &error)), claim);

        if (claim == int(OutputFile::Claim::Done)) {
            QCOMPARE(readFile(target), QByteArray("whole output"));
            QVERIFY(!QFileInfo::exists(temporaryPath));
            temporary.reset(); // a claimed file is not removed with its holder
            QCOMPARE(readFile(target), QByteArray("whole output"));
            return;
        }
        // A refused claim leaves the temporary file whole under its own name, and the checks below
        // show the occupant unchanged too.
        QCOMPARE(readFile(temporaryPath), QByteArray("whole output"));
        if (inTheWay == "file")
            QCOMPARE(readFile(target), QByteArray("someone else's"));
        else if (inTheWay == "empty")
            QCOMPARE(QFileInfo(target).size(), 0);
        else if (inTheWay == "folder")
            QVERIFY(QFileInfo(target).isDir());
        else
            QCOMPARE(QFileInfo(target).symLinkTarget(), at("nowhere.png"));
    }

    void claimIntoAFolderThatWentAway()
    {
        auto temporary = temporaryWith("whole output");
        QVERIFY(temporary);
        QString error;
        // A missing parent folder is Failed with a message, not Taken: no other name in that
        // folder would help.
        QCOMPARE(OutputFile::claim(*temporary, at("gone/photo.png"), &error), OutputFile::Claim::Failed);
        QVERIFY(!error.isEmpty());
    }

    // The output's name goes to the file that was made, whatever its temporary name leads to
    // by then; what someone put at that name stays theirs.
    void claimNamesTheFileItMade_data()
    {
        QTest::addColumn<bool>("link"); // a link to another file; otherwise another file
        QTest::newRow("a link at the temporary name") << true;
        QTest::newRow("another file at the temporary name") << false;
    }

    void claimNamesTheFileItMade()
    {
        QFETCH(bool, link);
        auto temporary = temporaryWith("whole output");
        QVERIFY(temporary);
        const QString temporaryPath = temporary->path();
        const QString victim = at("victim.txt");
        writeFile(victim, "someone else's");
        // The made file moves to "aside" while its holder lives on, which frees the temporary name
        // for something else. A claim that simply renamed by path would now pick up the wrong
        // file.
        QVERIFY(QFile::rename(temporaryPath, at("aside")));
        if (link)
            QVERIFY(QFile::link(victim, temporaryPath));
        else
            writeFile(temporaryPath, "put there");

        QString error;
        QCOMPARE(OutputFile::claim(*temporary, at("photo.png"), &error), OutputFile::Claim::Done);

        QVERIFY(!QFileInfo(at("photo.png")).isSymLink());
        QCOMPARE(readFile(at("photo.png")), QByteArray("whole output"));
        QCOMPARE(readFile(victim), QByteArray("someone else's"));
        QCOMPARE(QFileInfo(temporaryPath).isSymLink(), link);
        // Reading follows the link, so in that row the victim's text comes back.
        QCOMPARE(readFile(temporaryPath), link ? QByteArray("someone else's") : QByteArray("put there"));
        temporary.reset();
        QCOMPARE(readFile(at("photo.png")), QByteArray("whole output"));
    }

    // Only temporary files of ours that nobody holds and that have sat for a while go.
    void sweep_data()
    {
        // The kind picks the file name, content and age in sweep(). An unheld .part file goes
        // whatever its time; a .new file goes only once it is old.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("removed");
        QTest::newRow("left by a killed run") << "stale" << true;
        QTest::newRow("left by a killed run a moment ago") << "fresh" << true;
        QTest::newRow("left a moment ago, its time ahead of the clock") << "ahead" << true;
        QTest::newRow("held by a live run") << "held" << false;
        QTest::newRow("made but never locked, long ago") << "unlocked-old" << true;
        QTest::newRow("being made") << "unlocked-new" << false;
        QTest::newRow("not our name: .part") << "other-part" << false;
        QTest::newRow("not our name: .quillby-x.png") << "other-prefix" << false;
        QTest::newRow("a folder with our name") << "folder" << false;
    }

    void sweep()
    {
        QFETCH(QString, kind);
        QFETCH(bool, removed);
        writeFile(at("photo.png"), "an output");
        // Declared at function level so that the hold lasts through the sweep below.
        std::unique_ptr<OutputFile::Temporary> held;
        QString path;
        if (kind == "held") {
            held = temporaryWith("being written");
            QVERIFY(held);
            path = held->path();
        } else if (kind == "folder") {
            path = at(".quillby-abc.part");
            QVERIFY(QDir().mkdir(path));
        } else if (kind.startsWith("unlocked")) {
            path = at(".quillby-abc.new");
            writeFile(path, "");
        } else {
            path = at(kind == "other-part" ? "photo.part" : kind == "other-prefix" ? ".quillby-x.png" : ".quillby-abc.part");
            writeFile(path, "half an image");
        }
        // Held files and foreign names are aged 120 seconds as well, so youth can't be what spares
        // them. A folder is left out because age() can't open one for writing.
        if (kind == "ahead")
            age(path, -2);
        else if (kind != "fresh" && kind != "folder" && kind != "unlocked-new")
            age(path, 120);

        // The return value counts removed files; photo.png is neither counted nor touched.
        QCOMPARE(OutputFile::sweep(m_dir->path()), removed ? 1 : 0);
        QCOMPARE(QFileInfo::exists(path), !removed);
        QCOMPARE(readFile(at("photo.png")), QByteArray("an output"));
    }

    // The output that replaces an original carries its mode (and owner, group, attributes), and
    // its times.
    void copyModeAndTimes()
    {
        const QString original = at("original.png");
        writeFile(original, "original");
        // This is mode 0640; a new file under the common umask 022 would get 0644, so a match
        // points to a real copy.
        QVERIFY(QFile::setPermissions(original, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
        age(original, 3600);
        auto temporary = temporaryWith("output");
        QVERIFY(temporary);
        QString error;
        QVERIFY2(temporary->copyOwnership(original, &error), qPrintable(error));
        // Dates are copied after the bytes are written, as a later write would reset the
        // modification time.
        QVERIFY2(temporary->copyDates(original, &error), qPrintable(error));
        struct stat from {}, to {};
        QCOMPARE(::stat(QFile::encodeName(original).constData(), &from), 0);
        QCOMPARE(::stat(QFile::encodeName(temporary->path()).constData(), &to), 0);
        // The mask drops the file type and keeps the permission, setuid, setgid and sticky bits.
        QCOMPARE(to.st_mode & 07777, from.st_mode & 07777);
        QCOMPARE(to.st_mtim.tv_sec, from.st_mtim.tv_sec);
        // Catches a copy rounded to whole seconds: a time ending in .250 s must arrive as
        // 250000000 ns, not 0.
        QCOMPARE(to.st_mtim.tv_nsec, from.st_mtim.tv_nsec);
    }

};

// These tests touch only files, so they run without a display.
QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_output_file.moc"
