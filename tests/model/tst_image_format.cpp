// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImageFormat.h"

#include <QtTest>

namespace {

// An ftyp box: its size, "ftyp", the major brand, a minor version, the compatible brands.
QByteArray ftyp(const QByteArray &major, const QByteArray &compatible)
{
    QByteArray box("\0\0\0\0ftyp", 8);
    box += major + QByteArray(4, '\0') + compatible;
    box[3] = char(box.size());
    return box;
}

QString keyOf(const ImageFormat *format)
{
    return format ? QString::fromLatin1(format->key) : QString();
}

} // namespace

// The one table of formats: finding a format by a file's name, a media type and its first
// bytes, and the rules any entry must keep so that those lookups stay unambiguous.
class TestImageFormat : public QObject
{
    Q_OBJECT

private slots:
    void byPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("key");
        QTest::newRow("png") << "a.png" << "png";
        QTest::newRow("jpg") << "/x/shot.jpg" << "jpeg";
        QTest::newRow("jpeg, upper case") << "SHOT.JPEG" << "jpeg";
        QTest::newRow("webp, mixed case") << "a.WeBp" << "webp";
        QTest::newRow("avif") << "out.avif" << "avif";
        QTest::newRow("only the last dot") << "a.png.txt" << "";
        QTest::newRow("a dot in the folder only") << "dir.png/file" << "";
        QTest::newRow("no dot") << "png" << "";
        QTest::newRow("ends with a dot") << "a.png." << "";
        QTest::newRow("a leading dot is an ending") << "dir/.webp" << "webp";
        QTest::newRow("gif is not ours") << "a.gif" << "";
    }

    void byPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, key);
        QCOMPARE(keyOf(ImageFormat::byPath(path)), key);
    }

    void byMediaType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("key");
        QTest::newRow("png") << "image/png" << "png";
        QTest::newRow("any case, a parameter, spaces") << " Image/JPEG ; charset=binary" << "jpeg";
        QTest::newRow("avif") << "image/avif" << "avif";
        QTest::newRow("not an image of ours") << "image/gif" << "";
        QTest::newRow("a prefix is not the type") << "image/pn" << "";
        QTest::newRow("empty") << "" << "";
    }

    void byMediaType()
    {
        QFETCH(QString, type);
        QFETCH(QString, key);
        QCOMPARE(keyOf(ImageFormat::byMediaType(type)), key);
    }

    void sniffed_data()
    {
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QString>("key");
        QTest::newRow("png") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) << "png";
        QTest::newRow("png cut inside its signature") << QByteArray("\x89PNG\r\n", 6) << "";
        QTest::newRow("jpeg") << QByteArray("\xff\xd8\xff\xe0\0\x10JFIF\0", 11) << "jpeg";
        QTest::newRow("webp") << QByteArray("RIFF\x24\0\0\0WEBPVP8 ", 16) << "webp";
        QTest::newRow("RIFF of a WAV") << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << "";
        QTest::newRow("avif as the major brand") << ftyp("avif", "mif1miaf") << "avif";
        QTest::newRow("an AVIF sequence") << ftyp("msf1", "avis") << "avif";
        QTest::newRow("avif as a compatible brand") << ftyp("mif1", "miafavif") << "avif";
        QTest::newRow("HEIC") << ftyp("heic", "mif1heic") << "";
        // The box says it holds 20 bytes: a brand after it belongs to the next box.
        QByteArray pastItsBox = ftyp("mif1", "miafavif");
        pastItsBox[3] = 20;
        QTest::newRow("avif after the ftyp box ends") << pastItsBox << "";
        QTest::newRow("empty") << QByteArray() << "";
    }

    void sniffed()
    {
        QFETCH(QByteArray, head);
        QFETCH(QString, key);
        QCOMPARE(keyOf(ImageFormat::sniffed(head)), key);
    }

    // What a new entry must keep: its key, type and endings its own, its output ending one
    // of its endings, each lookup leading back to it.
    void entriesAreUnambiguous()
    {
        QSet<QString> keys, types, endings;
        for (const ImageFormat &format : ImageFormat::all()) {
            const QString key = QString::fromLatin1(format.key);
            QVERIFY2(!keys.contains(key), format.key);
            keys.insert(key);
            QVERIFY2(!types.contains(QLatin1String(format.mediaType)), format.mediaType);
            types.insert(QLatin1String(format.mediaType));
            QVERIFY2(!format.endings.empty(), format.key);
            QVERIFY2(format.hasEnding(format.outputEnding()), format.key);
            for (const char *ending : format.endings) {
                const QString own = QString::fromLatin1(ending);
                QCOMPARE(own, own.toLower());
                QVERIFY2(!endings.contains(own), ending);
                endings.insert(own);
                QCOMPARE(ImageFormat::byPath(QStringLiteral("a.") + own.toUpper()), &format);
            }
            QCOMPARE(ImageFormat::byMediaType(QString::fromLatin1(format.mediaType)), &format);
            QCOMPARE(&ImageFormat::of(format.id), &format);
            QVERIFY2(format.service.output || format.local.output, format.key);
        }
    }
};

QTEST_GUILESS_MAIN(TestImageFormat)
#include "tst_image_format.moc"
