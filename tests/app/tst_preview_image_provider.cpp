// SPDX-License-Identifier: GPL-3.0-or-later
#include "InputFile.h"
#include "PreviewImageProvider.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QQuickTextureFactory>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>

#include <atomic>

#include <memory>

#include <sys/stat.h>

namespace {

// The CRC-32 that closes a PNG chunk, worked bit by bit from the low end: the register starts as
// all ones and comes back inverted.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        // One turn per bit: when the low bit is set, 0u minus 1 gives a mask of all ones and the
        // polynomial is mixed in; when clear, the mask is zero and this is a plain shift.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// One PNG chunk: the length of the data, the type, the data, then a checksum that covers type and
// data but not the length.
QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    QDataStream out(&chunk, QIODevice::WriteOnly);
    // QDataStream writes big-endian by default, which is the byte order PNG wants.
    out << quint32(data.size());
    // Raw writes, because streaming a QByteArray with << would put a length of its own in front of
    // the bytes.
    out.writeRawData(type.constData(), type.size());
    out.writeRawData(data.constData(), data.size());
    out << crc32(type + data);
    return chunk;
}

// The header of a 20000x20000 greyscale PNG and only its first rows: decoding it at full
// size would need 400 MB.
QByteArray hugePngHead()
{
    QByteArray header;
    QDataStream out(&header, QIODevice::WriteOnly);
    // The 13 bytes of an IHDR: width, height, 8 bits per sample, colour type 0 (grey), then
    // compression, filter and interlace, all 0.
    out << quint32(20000) << quint32(20000) << quint8(8) << quint8(0) << quint8(0) << quint8(0) << quint8(0);
    QByteArray rows;
    // A row is a filter byte of 0 and 20000 grey samples, so four rows make 80004 bytes before
    // compression.
    for (int row = 0; row < 4; ++row)
        rows += '\0' + QByteArray(20000, '\x80');
    // qCompress gives a zlib stream behind a 4-byte length.
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", qCompress(rows).mid(4));
}

// Red grows with x and green with y, staying below 255: at width 400 the last column gets 399 *
// 255 / 400 = 254.
QImage gradient(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 90));
    return image;
}

} // namespace

// Checks previews two ways: straight through the static preview(), where the decode counter shows
// what was cached or refused, and through the asynchronous responses that Qt Quick uses. The
// pictures made once in initTestCase() are shared by the tests, which must leave them unchanged
// for the cache counts to hold.
class TestPreviewImageProvider : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    QString file(const QString &name) const { return m_dir.filePath(name); }

    void write(const QString &name, const QByteArray &bytes)
    {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(gradient(400, 40).save(file("wide.png")));
        QVERIFY(gradient(60, 80).save(file("tall.jpg")));
        QVERIFY(gradient(90, 60).save(file("photo.webp")));
        // 200 times as wide as high: scaled plainly to a height of 100 it would be 20000 pixels
        // wide.
        QVERIFY(gradient(1000, 5).save(file("strip.png")));
        QVERIFY(gradient(40, 40).save(file("name with #, % and ?.png")));
        write("not_an_image.png", "plain text, not a picture\n");
        // Cut inside the image data: the header reads, the pixels do not.
        QFile wide(file("wide.png"));
        QVERIFY(wide.open(QIODevice::ReadOnly));
        write("truncated.png", wide.read(wide.size() / 2));
        write("huge.png", hugePngHead());
        // Named like images, never opened: a FIFO would block a reader forever.
        QCOMPARE(::mkfifo(QFile::encodeName(file("fifo.png")).constData(), 0600), 0);
        QVERIFY(QDir().mkdir(file("folder.png")));
        // Reading this one to its end would never finish, as /dev/zero has no end.
        QVERIFY(QFile::link("/dev/zero", file("zero.png")));
    }

    void preview_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("pixelHeight");
        QTest::addColumn<QSize>("size");
        // How many decodes the two requests of a row may add together. An invalid size in the
        // column before it means that no image is expected.
        QTest::addColumn<int>("decodes");

        // 400x40 brought to a height of 100 is scaled by 2.5, hence 1000x100.
        QTest::newRow("wide png") << "wide.png" << 100 << QSize(1000, 100) << 1;
        // The same file at another height counts as a new decode: a cached preview must not be
        // served for a different height.
        QTest::newRow("wide png, 2x screen") << "wide.png" << 200 << QSize(2000, 200) << 1;
        QTest::newRow("tall jpeg") << "tall.jpg" << 100 << QSize(75, 100) << 1;
        QTest::newRow("webp") << "photo.webp" << 100 << QSize(150, 100) << 1;
        QTest::newRow("extreme strip squeezed") << "strip.png" << 100
                                                << QSize(100 * PreviewImageProvider::kMaxAspect, 100) << 1;
        // One decode although no image comes of it: the failure has to be remembered too, or the
        // second request would count again.
        QTest::newRow("truncated png") << "truncated.png" << 100 << QSize() << 1;
        // Refused from the header alone: never decoded.
        QTest::newRow("not an image") << "not_an_image.png" << 100 << QSize() << 0;
        QTest::newRow("20000x20000 png") << "huge.png" << 100 << QSize() << 0;
        QTest::newRow("missing file") << "gone.png" << 100 << QSize() << 0;
        QTest::newRow("FIFO") << "fifo.png" << 100 << QSize() << 0;
        QTest::newRow("folder") << "folder.png" << 100 << QSize() << 0;
        QTest::newRow("link to /dev/zero") << "zero.png" << 100 << QSize() << 0;
    }

    // Decoded at display height, once: a second request comes from the cache.
    void preview()
    {
        QFETCH(QString, name);
        QFETCH(int, pixelHeight);
        QFETCH(QSize, size);
        QFETCH(int, decodes);

        // The counter runs on over the whole process, so just the difference from here says
        // anything about this row.
        const int before = PreviewImageProvider::decodeCount();
        const QImage first = PreviewImageProvider::preview(file(name), pixelHeight);
        QCOMPARE(first.isNull(), !size.isValid());
        // Compared for real images alone: a null QImage has size 0x0, while the QSize() in the
        // table is -1x-1.
        if (size.isValid())
            QCOMPARE(first.size(), size);
        QCOMPARE(PreviewImageProvider::decodeCount() - before, decodes);

        const QImage again = PreviewImageProvider::preview(file(name), pixelHeight);
        QCOMPARE(again.size(), first.size());
        QCOMPARE(PreviewImageProvider::decodeCount() - before, decodes);
    }

    // Through the provider, as the engine asks for it: the path survives the URL.
    void response_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Unescaped, # and ? would end the path and % would start an escape. The 40x40 picture
        // comes out as 100x100.
        QTest::newRow("awkward path") << "name with #, % and ?.png" << QSize(100, 100);
        QTest::newRow("not an image") << "not_an_image.png" << QSize();
    }

    void response()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);

        const QUrl url = PreviewImageProvider::url(file(name), 100);
        QCOMPARE(url.scheme(), QStringLiteral("image"));
        QCOMPARE(url.host(), PreviewImageProvider::name());
        PreviewImageProvider provider;
        // The engine hands a provider the id without the leading slash, which mid(1) takes off.
        // The caller owns the response, so it is held in a unique_ptr.
        std::unique_ptr<QQuickImageResponse> response(provider.requestImageResponse(url.path().mid(1), QSize()));
        QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
        QVERIFY(finished.wait());
        if (size.isValid()) {
            QVERIFY2(response->errorString().isEmpty(), qPrintable(response->errorString()));
            std::unique_ptr<QQuickTextureFactory> factory(response->textureFactory());
            QVERIFY(factory);
            QCOMPARE(factory->image().size(), size);
        } else {
            QVERIFY(!response->errorString().isEmpty());
        }
    }

    // Fifteen large pictures added together each get their preview, at row height, while the
    // batch's own file work has every thread of its pool busy: previews do not wait for it.
    void batchOfLargePictures()
    {
        QStringList names;
        for (int i = 0; i < 15; ++i) {
            // The formats take turns by i % 3, five pictures of each.
            const QString name = QStringLiteral("large-%1.%2").arg(i).arg(i % 3 == 0 ? "png" : i % 3 == 1 ? "jpg" : "webp");
            // Widths from 1600 to 1614 keep the pictures different from one another.
            QVERIFY(gradient(1600 + i, 1200).save(file(name)));
            names << name;
        }
        // The batch's reads and hashes, stuck for as long as the previews take.
        std::atomic_bool release{false};
        std::atomic_int busy{0};
        // One blocking task per thread of the pool. They hold references to release and busy, so
        // they must have ended before this function returns.
        for (int i = 0; i < InputFile::pool().maxThreadCount(); ++i) {
            InputFile::pool().start([&] {
                ++busy;
                while (!release)
                    QThread::msleep(5);
                --busy;
            });
        }
        // Runs on an early return from a failed check as well, and before the two atomics go,
        // being declared after them.
        const auto unstick = qScopeGuard([&] {
            release = true;
            InputFile::pool().waitForDone();
        });
        // Until all threads are taken, a preview could still slip through the pool and the test
        // would prove nothing.
        QTRY_COMPARE(busy.load(), InputFile::pool().maxThreadCount());

        PreviewImageProvider provider;
        std::vector<std::unique_ptr<QQuickImageResponse>> responses;
        std::vector<std::unique_ptr<QSignalSpy>> finished;
        // All are requested before the first is awaited, so that they are under way together.
        for (const QString &name : names) {
            const QUrl url = PreviewImageProvider::url(file(name), 100);
            responses.emplace_back(provider.requestImageResponse(url.path().mid(1), QSize()));
            finished.push_back(std::make_unique<QSignalSpy>(responses.back().get(), &QQuickImageResponse::finished));
        }
        for (size_t i = 0; i < responses.size(); ++i) {
            // The pool stays blocked until the function ends, so a preview that needed it would
            // run into this timeout.
            QTRY_COMPARE_WITH_TIMEOUT(finished[i]->count(), 1, 20000);
            QVERIFY2(responses[i]->errorString().isEmpty(), qPrintable(responses[i]->errorString()));
            std::unique_ptr<QQuickTextureFactory> factory(responses[i]->textureFactory());
            // Height alone, since the width follows from the picture: 1600x1200 gives about
            // 133x100.
            QCOMPARE(factory->image().height(), 100);
        }
    }
};

QTEST_MAIN(TestPreviewImageProvider)
#include "tst_preview_image_provider.moc"
