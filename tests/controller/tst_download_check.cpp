// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadCheck.h"

#include <QtTest>

// Runs one DownloadCheck against a table of service answers and compares the verdict with the
// expected fault and message. The byte strings at the top are the opening bytes of each image
// format, and ftyp() builds the variants that differ only in brand. answers_data() fills the
// table, and Qt Test then calls answers() once per row with those values. The check sees only a
// status, a content type, a byte count and the first bytes, so the counts need not match the size
// of the head.
Q_DECLARE_METATYPE(ServiceFailure::ImageFault)

namespace {

// The explicit length matters in these constants: they contain zero bytes, and without it
// QByteArray would stop at the first one.
const QByteArray Png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
const QByteArray Jpeg("\xff\xd8\xff\xe0\0\x10JFIF\0", 11);
const QByteArray WebP("RIFF\x24\0\0\0WEBPVP8 ", 16);
// An ftyp box: size 28, major brand, minor version, compatible brands.
QByteArray ftyp(const QByteArray &major, const QByteArray &compatible)
{
    // The first four bytes hold the box length, big-endian, and stay zero until the whole box is
    // built.
    QByteArray box("\0\0\0\0ftyp", 8);
    box += major + QByteArray(4, '\0') + compatible;
    // Only the lowest length byte is written, which is enough for boxes this short: "avif" with
    // "mif1miaf" gives 8 + 4 + 4 + 8 = 24.
    box[3] = char(box.size());
    return box;
}

} // namespace

// What counts as the image announced, without a network: the answers a misbehaving service
// gives, and the signatures of the four types.
class TestDownloadCheck : public QObject
{
    Q_OBJECT

private slots:
    // Each row must stream its values in column order and with the exact column types, hence the
    // qint64 and QByteArray wrappers. A bare "" is stored as a QString.
    void answers_data()
    {
        using F = ServiceFailure::ImageFault;
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<qint64>("announced"); // -1: any length but zero (an options answer)
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<qint64>("written");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<F>("fault");
        QTest::addColumn<QString>("reason");
        const QStringList png{"image/png"};
        QTest::newRow("the PNG") << png << qint64(4500) << 200 << QByteArray("image/png") << qint64(4500) << Png
                                 << F::None << "";
        QTest::newRow("type with a parameter, any case")
            << png << qint64(4500) << 200 << QByteArray(" Image/PNG; charset=binary") << qint64(4500) << Png << F::None
            << "";
        // The length, type and signature are all right here, so the status alone must cause the
        // refusal.
        QTest::newRow("206") << png << qint64(4500) << 206 << QByteArray("image/png") << qint64(4500) << Png
                             << F::NotWhole << "The service sent no image: status 206";
        // Zero bytes is also fewer than 4500, yet the fault must be Empty, not Short.
        QTest::newRow("0 bytes") << png << qint64(4500) << 200 << QByteArray("image/png") << qint64(0) << QByteArray()
                                 << F::Empty << "The service sent no image: 0 bytes";
        // 120 bytes is short of 4500 too, but the wrong type is what gets reported, without its
        // charset parameter.
        QTest::newRow("HTML page") << png << qint64(4500) << 200 << QByteArray("text/html; charset=utf-8")
                                   << qint64(120) << QByteArray("<!DOCTYPE html>") << F::WrongType
                                   << "The service sent no image: text/html";
        QTest::newRow("no type") << png << qint64(4500) << 200 << QByteArray() << qint64(4500) << Png << F::WrongType
                                 << "The service sent no image: no Content-Type";
        QTest::newRow("short") << png << qint64(4500) << 200 << QByteArray("image/png") << qint64(1200) << Png
                               << F::Short << "The service sent 1200 of 4500 bytes";
        QTest::newRow("long") << png << qint64(4500) << 200 << QByteArray("image/png") << qint64(4600) << Png
                              << F::Long << "The service sent 4600 bytes, not the 4500 it announced";
        QTest::newRow("PNG type, JPEG bytes") << png << qint64(4500) << 200 << QByteArray("image/png") << qint64(4500)
                                              << Jpeg << F::WrongSignature
                                              << "The service sent no image: the bytes are not a PNG";
        // Announced and written are both 4, so the length agrees and only the incomplete signature
        // can fail.
        QTest::newRow("signature cut short") << png << qint64(4) << 200 << QByteArray("image/png") << qint64(4)
                                             << Png.left(4) << F::WrongSignature
                                             << "The service sent no image: the bytes are not a PNG";
        const QStringList smallest{"image/avif", "image/webp"};
        QTest::newRow("smallest: WebP") << smallest << qint64(-1) << 200 << QByteArray("image/webp") << qint64(900)
                                        << WebP << F::None << "";
        QTest::newRow("smallest: AVIF") << smallest << qint64(-1) << 200 << QByteArray("image/avif") << qint64(900)
                                        << ftyp("avif", "mif1miaf") << F::None << "";
        // The avif brand appears only as the second compatible brand, so looking at the major
        // brand alone would fail this row.
        QTest::newRow("AVIF as a compatible brand") << smallest << qint64(-1) << 200 << QByteArray("image/avif")
                                                    << qint64(900) << ftyp("mif1", "miafavif") << F::None << "";
        // mif1 also occurs in the accepted AVIF rows, so it cannot count as proof of AVIF.
        QTest::newRow("HEIC is not AVIF") << smallest << qint64(-1) << 200 << QByteArray("image/avif") << qint64(900)
                                          << ftyp("heic", "mif1heic") << F::WrongSignature
                                          << "The service sent no image: the bytes are not an AVIF";
        // The bytes match their declared type; the refusal comes from image/png not being in the
        // requested list.
        QTest::newRow("smallest: a type not asked for") << smallest << qint64(-1) << 200 << QByteArray("image/png")
                                                        << qint64(900) << Png << F::WrongType
                                                        << "The service sent no image: image/png";
        // Differs from the WebP sample from byte 8 on, so matching RIFF alone is not enough.
        QTest::newRow("WebP type, RIFF of a WAV") << QStringList{"image/webp"} << qint64(-1) << 200
                                                  << QByteArray("image/webp") << qint64(900)
                                                  << QByteArray("RIFF\x24\0\0\0WAVEfmt ", 16) << F::WrongSignature
                                                  << "The service sent no image: the bytes are not a WebP";
        QTest::newRow("JPEG") << QStringList{"image/jpeg"} << qint64(11) << 200 << QByteArray("image/jpeg")
                              << qint64(11) << Jpeg << F::None << "";
    }

    void answers()
    {
        QFETCH(QStringList, types);
        QFETCH(qint64, announced);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(qint64, written);
        QFETCH(QByteArray, head);
        QFETCH(ServiceFailure::ImageFault, fault);
        QFETCH(QString, reason);
        // The table's -1 becomes an empty optional, so 900 written bytes pass with no length to
        // compare against.
        const DownloadCheck check(types, announced < 0 ? std::nullopt : std::optional<qint64>(announced));

        const ServiceFailure failure = check.check(status, contentType, written, head);

        QCOMPARE(failure.failed(), fault != ServiceFailure::ImageFault::None);
        QCOMPARE(failure.image, fault);
        QCOMPARE(failure.reason(), reason);
    }
};

QTEST_GUILESS_MAIN(TestDownloadCheck)
#include "tst_download_check.moc"
