// SPDX-License-Identifier: GPL-3.0-or-later
#include "OutputName.h"

#include <QtTest>

// Checks how output names are derived from an original's name by pure text rules, without touching
// any file. Each test pairs a table of names with a slot that runs one OutputName function on
// every row. The three functions cut names at different dots: adding a suffix and changing the
// ending work at the last dot and do not count a leading dot as an ending, while numbering cuts at
// the first dot unless asked to keep the stem.
class TestOutputName : public QObject
{
    Q_OBJECT
private slots:
    // Beside the original: the suffix goes before the ending, wherever the dots are.
    void withSuffix_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::newRow("one dot") << "photo.png" << "photo.min.png";
        QTest::newRow("several dots") << "a.b.png" << "a.b.min.png";
        QTest::newRow("ending kept as spelled") << "SHOT.JPEG" << "SHOT.min.JPEG";
        QTest::newRow("no dot") << "README" << "README.min";
        // A dot at the very start begins a hidden name and not an ending, so .png is all stem and
        // the suffix goes after it.
        QTest::newRow("only a leading dot") << ".png" << ".png.min";
    }

    void withSuffix()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QCOMPARE(OutputName::withSuffix(name, QStringLiteral(".min")), expected);
    }

    // A converted output takes its type's ending, unless it already has it in another spelling.
    void withEndingOf_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mediaType");
        QTest::addColumn<QString>("expected");
        QTest::newRow("png to webp") << "photo.png" << "image/webp" << "photo.webp";
        QTest::newRow("only the last ending") << "a.b.png" << "image/avif" << "a.b.avif";
        QTest::newRow("jpeg keeps its spelling") << "shot.jpeg" << "image/jpeg" << "shot.jpeg";
        QTest::newRow("upper case kept") << "SHOT.PNG" << "image/png" << "SHOT.PNG";
        // Parameters after the semicolon are ignored when the type is looked up. The ending for
        // JPEG is .jpg, yet shot.jpeg is left alone because it already names the same type.
        QTest::newRow("png to jpg") << "photo.png" << "image/jpeg; charset=binary" << "photo.jpg";
        QTest::newRow("no dot") << "README" << "image/png" << "README.png";
        QTest::newRow("only a leading dot") << ".webp" << "image/png" << ".webp.png";
        QTest::newRow("unknown type") << "photo.png" << "application/octet-stream" << "photo.png";
    }

    void withEndingOf()
    {
        QFETCH(QString, name);
        QFETCH(QString, mediaType);
        QFETCH(QString, expected);
        QCOMPARE(OutputName::withEndingOf(name, mediaType), expected);
    }

    // The second name tried, once the first is taken.
    void numbered_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("keepStem");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first dot") << "a.b.png" << false << "a_1.png";
        QTest::newRow("last dot with keepStem") << "a.b.min.png" << true << "a.b.min_1.png";
        QTest::newRow("no dot") << "README" << true << "README_1.README";
        // Here the leading dot does count: the stem before the first dot is empty, so number 1
        // gives _1.png.
        QTest::newRow("only a leading dot") << ".png" << false << "_1.png";
    }

    void numbered()
    {
        QFETCH(QString, name);
        QFETCH(bool, keepStem);
        QFETCH(QString, expected);
        // Number 0 has to return the name untouched, so a caller can count up from 0 and try the
        // plain name first.
        QCOMPARE(OutputName::numbered(name, 0, keepStem), name);
        QCOMPARE(OutputName::numbered(name, 1, keepStem), expected);
    }
};

QTEST_GUILESS_MAIN(TestOutputName)
#include "tst_output_name.moc"
