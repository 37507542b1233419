// SPDX-License-Identifier: GPL-3.0-or-later
#include "ConsoleCapture.h"
#include "InputCollector.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The walk from the paths a user gave to the files to compress.
class TestInputCollector : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // "" stays "": it stands for "given by name" in the roots and for the empty argument.
    QString abs(const QString &relative) const
    {
        // Without this check "" would turn into the fixture's folder plus a slash, which exists,
        // so the row for the empty argument would walk a real folder.
        return relative.isEmpty() ? relative : m_dir->path() + QLatin1Char('/') + relative;
    }
    // Works element by element and keeps the length, so a "" among the roots stays at the index of
    // its file.
    QStringList abs(const QStringList &relatives) const
    {
        QStringList result;
        for (const QString &relative : relatives)
            result << abs(relative);
        return result;
    }

    // Builds a fixture from lines: "dir/" a folder, "name -> target" a link (a target starting
    // with "@" is absolute: "@" stands for the fixture's folder), "name|fifo" a named pipe,
    // anything else an empty file. Parent folders are made as needed.
    void build(const QStringList &lines)
    {
        // Entries are made in the order written. A link may come before its target, as in "a.png
        // -> b.png", because symlink() does not look at what the target names.
        for (const QString &line : lines) {
            // For "sub/up -> .." the arrow is at 6: the name is "sub/up" and the target starts at
            // 6 + 4. Without an arrow the index is -1 and the whole line is the name.
            const qsizetype arrow = line.indexOf(QStringLiteral(" -> "));
            QString name = arrow < 0 ? line : line.left(arrow);
            const bool fifo = name.endsWith(QStringLiteral("|fifo"));
            if (fifo)
                name.chop(5);
            const QString path = abs(name);
            // mkpath() also succeeds on a folder that is already there, so entries can share
            // parents. A failed check here returns from build() only, not from the test that
            // called it.
            QVERIFY2(QDir().mkpath(QFileInfo(path).path()), qPrintable(path));
            if (name.endsWith(QLatin1Char('/'))) {
                QVERIFY2(QDir().mkpath(path), qPrintable(path));
            } else if (arrow >= 0) {
                QString target = line.mid(arrow + 4);
                // Any other target is stored as written, so a relative one is resolved from the
                // link's own folder: "sub/deeper/top -> ../.." leads to the walked folder.
                if (target.startsWith(QLatin1Char('@')))
                    target = m_dir->path() + target.mid(1);
                QVERIFY2(::symlink(QFile::encodeName(target).constData(), QFile::encodeName(path).constData()) == 0,
                         qPrintable(path));
            } else if (fifo) {
                // Nothing ever writes to this pipe, so code that opened it for an ordinary
                // blocking read would hang the test instead of failing it.
                QVERIFY2(::mkfifo(QFile::encodeName(path).constData(), 0600) == 0, qPrintable(path));
            } else {
                QFile file(path);
                // NewOnly refuses an existing file, so a name listed twice, or two names the file
                // system treats as one, fails the fixture instead of quietly merging.
                QVERIFY2(file.open(QIODevice::NewOnly), qPrintable(path));
            }
        }
    }

    // Serves fixture lines and expected paths alike. In a link line the prefix lands on the name
    // alone, so the target after the arrow stays as the row wrote it.
    static QStringList under(const QString &folder, const QStringList &names)
    {
        QStringList result;
        for (const QString &name : names)
            result << folder + QLatin1Char('/') + name;
        return result;
    }

    // Walks the fixture's "tree" folder given as one argument.
    void verifyWalk()
    {
        // The values come from the current row of whichever test is running, so the tables of
        // folder() and links() must both have these two columns with these types.
        QFETCH(QStringList, entries);
        QFETCH(QStringList, expected);
        // Rows without entries need the folder to exist, and entries such as "../outside/o.png"
        // become "tree/../outside/o.png", which the system resolves only through an existing
        // "tree".
        QVERIFY(QDir().mkpath(abs(QStringLiteral("tree"))));
        build(under(QStringLiteral("tree"), entries));
        // A failed check inside build() has only ended build(). Without this test the walk would
        // run on half a fixture and add misleading failures.
        if (QTest::currentTestFailed())
            return;

        ConsoleCapture console;
        const QString tree = abs(QStringLiteral("tree"));
        const InputCollector::Result result = InputCollector::collect({tree});
        QCOMPARE(result.files, under(tree, expected));
        // The roots run parallel to the files, one for each at the same index. With a single
        // folder argument they are all that folder, and no files means no roots.
        QCOMPARE(result.sourceRoots, QStringList(expected.size(), tree));
        // Sub-folders are not counted: this stays 1 however deep the row's tree goes.
        QCOMPARE(result.folderCount, 1);
        QCOMPARE(result.imagesFromFolders, expected.size());
        QCOMPARE(result.missing, QStringList());
        // Whatever these rows expect to be left out, such as hidden files, other extensions, pipes
        // and broken links, must be left out without a word on the console.
        QCOMPARE(console.lines(), QStringList());
    }

private slots:
    // Qt Test calls this before every data row, not just once for each test function, so rows can
    // reuse the same names without meeting each other's files.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    // Destroying the QTemporaryDir removes the folder and its contents. Qt Test calls this after a
    // failed row too.
    void cleanup() { m_dir.reset(); }

    void folder_data();
    void folder() { verifyWalk(); }
    void links_data();
    void links() { verifyWalk(); }
    void arguments_data();
    void arguments();
    void unreadable_data();
    void unreadable();
    void hasImageExtension_data();
    void hasImageExtension();
    void summary_data();
    void summary();
};

// Which files of a folder are taken, and in which order.
void TestInputCollector::folder_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    // "/" sorts after "-" and ".", so a folder's files come where a full-path sort puts them.
    QTest::newRow("nested folders in full-path order")
        << QStringList{"b.png", "a/z.png", "a/b/c/d.jpg", "a/b.png", "a.png", "a-b/x.webp", "a/b/c.jpeg"}
        << QStringList{"a-b/x.webp", "a.png", "a/b.png", "a/b/c.jpeg", "a/b/c/d.jpg", "a/z.png", "b.png"};
    // Digits come before capitals, capitals before "_" and small letters, and "é" after them all,
    // where a locale would put it near "e". Runs of digits compare by value, so 9 precedes 10.
    QTest::newRow("code-unit order, not the locale's, numbers as numbers")
        << QStringList{"a.png", "B.png", "Z/x.png", "_.png", "é.png", "10.png", "9.png", "1.png", "with space/ü.png"}
        << QStringList{"1.png", "9.png", "10.png", "B.png", "Z/x.png", "_.png", "a.png", "with space/ü.png", "é.png"};
    // The two longest numbers exceed 64 bits, so converting them to an integer cannot order them.
    // Equal values still need a fixed order: "img-002" comes before "img-2". In "v1.10" each run
    // of digits counts by itself, so 9 precedes 10. "shot10.png" precedes "shot10/a.png" because
    // "." sorts before "/".
    QTest::newRow("numbered names and folders in natural order")
        << QStringList{"F10.png", "F2.png", "F1.png", "F11.png", "shot10/a.png", "shot9/a.png", "shot10.png",
                       "img-002.jpg", "img-2.jpg", "img-1.jpg", "img-0010.jpg", "v1.10.png", "v1.9.png",
                       "99999999999999999999.png", "100000000000000000000.png"}
        << QStringList{"99999999999999999999.png", "100000000000000000000.png", "F1.png", "F2.png", "F10.png",
                       "F11.png", "img-1.jpg", "img-002.jpg", "img-2.jpg", "img-0010.jpg", "shot9/a.png",
                       "shot10.png", "shot10/a.png", "v1.9.png", "v1.10.png"};
    // A leading dot hides an entry at any depth, and a hidden folder hides all below it:
    // "deep/y.png" has no dot in front but sits under ".cache".
    QTest::newRow("hidden files and folders skipped")
        << QStringList{".hidden.png", ".git/x.png", ".cache/deep/y.png", "sub/.z.png", "sub/.inner/w.png", "sub/v.png",
                       "..twice.png", "visible.png"}
        << QStringList{"sub/v.png", "visible.png"};
    // Case is ignored for the extension but not for the order: "E.PnG" and "PHOTO.JPG" still come
    // before "a.Png".
    QTest::newRow("extensions in any case")
        << QStringList{"PHOTO.JPG", "a.Png", "b.JpEg", "c.WEBP", "d.jpg", "E.PnG"}
        << QStringList{"E.PnG", "PHOTO.JPG", "a.Png", "b.JpEg", "c.WEBP", "d.jpg"};
    // The whole text after the last dot has to match: "x.jpe" is too short, "x.webpp" too long,
    // "a.png.bak" ends in something else, and "png" has no dot.
    QTest::newRow("non-image files skipped")
        << QStringList{"notes.txt", "anim.gif", "a.png.bak", "a.jpg.txt", "png", "jpeg", "x.", "x.pn", "x.jpe",
                       "x.webpp", "archive.tar.gz", "keep.webp"}
        << QStringList{"keep.webp"};
    QTest::newRow("empty folder") << QStringList{} << QStringList{};
    QTest::newRow("only empty sub-folders") << QStringList{"a/", "b/c/d/"} << QStringList{};
    // The extension rule must not be asked before the kind of entry is known, or "album.png" would
    // be taken as a file and its content lost.
    QTest::newRow("folder named like an image") << QStringList{"album.png/x.jpg", "album.png/"}
                                                << QStringList{"album.png/x.jpg"};
}

// Links and special files inside a walked folder.
void TestInputCollector::links_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    // Following either link would lead back into the walked folder, listing files again under
    // longer paths or never ending. Each file is expected once, under its real folder.
    QTest::newRow("link to the parent folder")
        << QStringList{"a.png", "sub/b.png", "sub/up -> ..", "sub/deeper/c.png", "sub/deeper/top -> ../.."}
        << QStringList{"a.png", "sub/b.png", "sub/deeper/c.png"};
    QTest::newRow("link to itself") << QStringList{"a.png", "self -> ."} << QStringList{"a.png"};
    QTest::newRow("absolute link to the walked folder")
        << QStringList{"a.png", "sub/b.jpg", "sub/c/root -> @/tree"} << QStringList{"a.png", "sub/b.jpg"};
    // This link forms no loop and is still not followed. The rule is about links to folders in
    // general, so files are not listed a second time under "alias".
    QTest::newRow("link to a sibling folder")
        << QStringList{"real/x.png", "alias -> real"} << QStringList{"real/x.png"};
    // "pics.png" has an image's name but leads to a folder, so the name alone does not make a link
    // a file to take.
    QTest::newRow("link to a folder outside")
        << QStringList{"../outside/o.png", "pics -> ../outside", "pics.png -> ../outside"} << QStringList{};
    // Links to files are taken, under the link's own path, and not matched against their targets:
    // the same image may be listed twice.
    QTest::newRow("link to a file inside")
        << QStringList{"sub/real.png", "alias.png -> sub/real.png"} << QStringList{"alias.png", "sub/real.png"};
    // The link's own name decides about the extension: "abs.webp" is taken as it is although it
    // leads to a ".png".
    QTest::newRow("link to a file outside")
        << QStringList{"../outside/o.png", "o.png -> ../outside/o.png", "abs.webp -> @/outside/o.png"}
        << QStringList{"abs.webp", "o.png"};
    QTest::newRow("chain of links") << QStringList{"a.png -> b.png", "b.png -> c.png", "c.png"}
                                    << QStringList{"a.png", "b.png", "c.png"};
    QTest::newRow("link named as a non-image") << QStringList{"real.png", "alias.txt -> real.png"}
                                               << QStringList{"real.png"};
    // Inside a walk a dead link is dropped and not reported as missing, unlike one given by name
    // in arguments_data().
    QTest::newRow("broken link") << QStringList{"gone.png -> nothing.png", "kept.png"} << QStringList{"kept.png"};
    QTest::newRow("link loop between two links") << QStringList{"x.png -> y.png", "y.png -> x.png"} << QStringList{};
    // The pipe and the link to it are both skipped, as a walk takes regular files only. A pipe
    // given by name is another matter, see arguments_data().
    QTest::newRow("named pipe with an image name") << QStringList{"pipe.png|fifo", "to-pipe.png -> pipe.png"}
                                                   << QStringList{};
}

// Several arguments: pass-through, missing paths, roots and counts.
void TestInputCollector::arguments_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QStringList>("missing");
    QTest::addColumn<int>("folders");
    QTest::addColumn<int>("images");

    // The extension and hidden-file rules belong to the walk. A file named by the user is kept
    // whatever it is called, gets the root "" and is not counted among the images from folders.
    QTest::newRow("files by name pass through, whatever their name")
        << QStringList{"notes.txt", "photo.png", "noext", ".hidden.png"}
        << QStringList{"notes.txt", "photo.png", "noext", ".hidden.png"}
        << QStringList{"notes.txt", "photo.png", "noext", ".hidden.png"} << QStringList{"", "", "", ""}
        << QStringList{} << 0 << 0;
    // Missing paths come back as they were given, slash included, and do not stop the arguments
    // after them. "here.png/x" is missing because "here.png" is a file, not a folder.
    QTest::newRow("missing paths") << QStringList{"here.png"} << QStringList{"nope.png", "here.png", "gone/", "here.png/x"}
                                   << QStringList{"here.png"} << QStringList{""}
                                   << QStringList{"nope.png", "gone/", "here.png/x"} << 0 << 0;
    QTest::newRow("empty path is missing") << QStringList{} << QStringList{""} << QStringList{} << QStringList{}
                                           << QStringList{""} << 0 << 0;
    // Sorting stays within one folder: "z.png" remains first, while "dir/b.png", created first, is
    // listed after "dir/a.png".
    QTest::newRow("argument order kept")
        << QStringList{"z.png", "dir/b.png", "dir/a.png", "a.txt"} << QStringList{"z.png", "dir", "a.txt"}
        << QStringList{"z.png", "dir/a.png", "dir/b.png", "a.txt"} << QStringList{"", "dir", "dir", ""}
        << QStringList{} << 1 << 2;
    QTest::newRow("trailing slashes left out of the root")
        << QStringList{"dir/a.png", "dir/s/b.png"} << QStringList{"dir//"}
        << QStringList{"dir/a.png", "dir/s/b.png"} << QStringList{"dir", "dir"} << QStringList{} << 1 << 2;
    // Repeated arguments are not merged, and both counters rise with each walk.
    QTest::newRow("folder given twice is walked twice")
        << QStringList{"dir/a.png"} << QStringList{"dir", "dir"} << QStringList{"dir/a.png", "dir/a.png"}
        << QStringList{"dir", "dir"} << QStringList{} << 2 << 2;
    // Two folders bring 1 + 2 images, hence 3. "f.png" was given by name and "no.txt" is no image,
    // so neither is counted.
    QTest::newRow("counts add up over folders")
        << QStringList{"a/x.png", "b/y.png", "b/z.jpg", "b/no.txt", "f.png"} << QStringList{"a", "f.png", "b"}
        << QStringList{"a/x.png", "f.png", "b/y.png", "b/z.jpg"} << QStringList{"a", "", "b", "b"}
        << QStringList{} << 2 << 3;
    QTest::newRow("folder without images still counts")
        << QStringList{"empty/", "text/a.txt"} << QStringList{"empty", "text"} << QStringList{} << QStringList{}
        << QStringList{} << 2 << 0;
    // At the top a link to a folder is followed, though inside a walk it is not. Files and roots
    // keep the link's name rather than the name it leads to.
    QTest::newRow("link to a folder given by name is walked")
        << QStringList{"dir/a.png", "dir/in/b.png", "link -> dir"} << QStringList{"link"}
        << QStringList{"link/a.png", "link/in/b.png"} << QStringList{"link", "link"} << QStringList{} << 1 << 2;
    // Naming a hidden folder lifts the rule for that folder only: ".inner.png" inside it is still
    // skipped.
    QTest::newRow("hidden folder given by name is walked")
        << QStringList{".hidden/a.png", ".hidden/.inner.png"} << QStringList{".hidden"}
        << QStringList{".hidden/a.png"} << QStringList{".hidden"} << QStringList{} << 1 << 1;
    QTest::newRow("broken link given by name is missing")
        << QStringList{"dead.png -> nothing.png"} << QStringList{"dead.png"} << QStringList{} << QStringList{}
        << QStringList{"dead.png"} << 0 << 0;
    QTest::newRow("named pipe given by name passes through")
        << QStringList{"pipe|fifo"} << QStringList{"pipe"} << QStringList{"pipe"} << QStringList{""}
        << QStringList{} << 0 << 0;
}

void TestInputCollector::arguments()
{
    QFETCH(QStringList, entries);
    QFETCH(QStringList, args);
    QFETCH(QStringList, files);
    QFETCH(QStringList, roots);
    QFETCH(QStringList, missing);
    QFETCH(int, folders);
    QFETCH(int, images);
    build(entries);
    if (QTest::currentTestFailed())
        return;

    ConsoleCapture console;
    // Arguments and expectations pass through the same abs(), so the rows can use short relative
    // names although the collector is given full paths.
    const InputCollector::Result result = InputCollector::collect(abs(args));
    QCOMPARE(result.files, abs(files));
    QCOMPARE(result.sourceRoots, abs(roots));
    QCOMPARE(result.missing, abs(missing));
    QCOMPARE(result.folderCount, folders);
    QCOMPARE(result.imagesFromFolders, images);
    QCOMPARE(console.lines(), QStringList());
}

// A folder that cannot be listed is skipped with one line; the rest of the walk goes on.
void TestInputCollector::unreadable_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<int>("folders");

    // The walked folder counts although one of its sub-folders could not be listed.
    QTest::newRow("inside a walk") << QStringList{"tree"} << QStringList{"tree/a.png", "tree/z.png"} << 1;
    // A locked folder given as an argument does not count as walked. "z.png" is here by name, so
    // it is no image from a folder either.
    QTest::newRow("given at the top") << QStringList{"tree/locked", "tree/z.png"} << QStringList{"tree/z.png"} << 0;
}

void TestInputCollector::unreadable()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, files);
    QFETCH(int, folders);
    // The files below "locked" must be made before its permissions go, since afterwards nothing
    // could be created in it.
    build({"tree/a.png", "tree/locked/b.png", "tree/locked/inner/c.png", "tree/z.png"});
    if (QTest::currentTestFailed())
        return;
    const QString locked = abs(QStringLiteral("tree/locked"));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Lets the fixture's folder be removed again.
    const auto restore = qScopeGuard([&] {
        // Deleting the content takes listing, writing and entering, hence all three rights. The
        // guard runs on every way out, a failed check or the skip included, and so before
        // cleanup() removes the fixture.
        QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });
    // Root is not held back by permission bits. "b.png" is in the folder, so a list that is not
    // empty shows that the lock has no effect for this user.
    if (!QDir(locked).entryList(QDir::Files).isEmpty())
        QSKIP("this user (root) can still list a folder with mode 000; run as an ordinary user to cover it");

    ConsoleCapture console;
    const InputCollector::Result result = InputCollector::collect(abs(args));
    QCOMPARE(result.files, abs(files));
    QCOMPARE(result.folderCount, folders);
    // With the folder locked at the top, files holds one entry that was given by name, so its size
    // would be the wrong number; inside the walk both files come from the folder.
    QCOMPARE(result.imagesFromFolders, folders == 0 ? 0 : files.size());
    QCOMPARE(result.missing, QStringList());
    // One line for the locked folder and none for "inner" below it, which the walk cannot reach.
    QCOMPARE(console.lines(), QStringList{QStringLiteral("skipped unreadable folder ") + locked});
}

// The function is given bare text: none of these paths is created, so the answer has to come from
// the name alone.
void TestInputCollector::hasImageExtension_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("image");

    QTest::newRow("png") << "a.png" << true;
    QTest::newRow("jpg") << "a.jpg" << true;
    QTest::newRow("jpeg") << "a.jpeg" << true;
    QTest::newRow("webp") << "a.webp" << true;
    QTest::newRow("upper case") << "PHOTO.JPG" << true;
    QTest::newRow("mixed case") << "x.WeBp" << true;
    QTest::newRow("only the last dot counts") << "a.png.txt" << false;
    QTest::newRow("image after other dots") << "a.tar.png" << true;
    QTest::newRow("no dot") << "png" << false;
    QTest::newRow("ends with a dot") << "a.png." << false;
    QTest::newRow("ending without a dot") << "apng" << false;
    QTest::newRow("longer ending") << "a.pngx" << false;
    QTest::newRow("shorter ending") << "a.jpe" << false;
    QTest::newRow("gif") << "a.gif" << false;
    // The last dot belongs to the folder, not to the file's name, so there is no extension here.
    QTest::newRow("folder with a dot") << "dir.png/file" << false;
    QTest::newRow("in a folder") << "/some/dir.x/file.JPEG" << true;
    QTest::newRow("empty") << "" << false;
}

void TestInputCollector::hasImageExtension()
{
    QFETCH(QString, path);
    QFETCH(bool, image);
    QCOMPARE(InputCollector::hasImageExtension(path), image);
}

void TestInputCollector::summary_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("images");
    QTest::addColumn<int>("folders");
    QTest::addColumn<QString>("text");

    // Named outright so that the expected separators do not depend on the machine's own locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    QTest::newRow("one of each") << english << 1 << 1 << "Added 1 image from 1 folder";
    QTest::newRow("plural images") << english << 2 << 1 << "Added 2 images from 1 folder";
    QTest::newRow("plural folders") << english << 1 << 3 << "Added 1 image from 3 folders";
    // Only exactly one takes the singular; zero reads as a plural.
    QTest::newRow("none") << english << 0 << 2 << "Added 0 images from 2 folders";
    QTest::newRow("below a thousand") << english << 999 << 2 << "Added 999 images from 2 folders";
    QTest::newRow("a thousand") << english << 1000 << 1 << "Added 1,000 images from 1 folder";
    QTest::newRow("thousands") << english << 1240 << 3 << "Added 1,240 images from 3 folders";
    QTest::newRow("millions") << english << 1234567 << 12 << "Added 1,234,567 images from 12 folders";
    QTest::newRow("many folders") << english << 20000 << 1500 << "Added 20,000 images from 1,500 folders";
    // The texts are English here; only the numbers follow the locale.
    QTest::newRow("German numbers") << QLocale(QLocale::German, QLocale::Germany) << 1234567 << 1500
                                    << "Added 1.234.567 images from 1.500 folders";
    // Groups of two digits follow the last three, so inserting a separator after every three
    // digits would fail here.
    QTest::newRow("Indian grouping") << QLocale(QLocale::English, QLocale::India) << 1234567 << 12
                                     << "Added 12,34,567 images from 12 folders";
    // No locale of its own: the English one the texts are written in.
    QTest::newRow("C") << QLocale::c() << 1240 << 3 << "Added 1,240 images from 3 folders";
}

// The numbers as the default locale writes them.
void TestInputCollector::summary()
{
    QFETCH(QLocale, locale);
    QFETCH(int, images);
    QFETCH(int, folders);
    QFETCH(QString, text);
    // Copies the default locale before it is changed. The default is shared by the whole process,
    // so without the guard a row's locale would leak into the tests that follow.
    const QLocale before;
    const auto restore = qScopeGuard([&] { QLocale::setDefault(before); });
    QLocale::setDefault(locale);
    QCOMPARE(InputCollector::summary(images, folders), text);
}

// Needs no display: it creates a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestInputCollector)
#include "tst_input_collector.moc"
