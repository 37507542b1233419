// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegTranscoder.h"

#include "CancelScope.h"
#include "CodecLibrary.h"
#include "JpegDestination.h"
#include "JpegErrorManager.h"
#include "JpegLibrary.h"
#include "LocalFailure.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Decodes the input only as far as its quantised DCT coefficients and hands those arrays to a
// compressor, so no pixel is rebuilt or rounded again. The arrays belong to the decompressor,
// which therefore stays open until the compressor has finished. Errors raised inside libjpeg
// return to the setjmp points and leave as LocalError.
struct Transcode
{
    const JpegLibrary &jpeg;
    jpeg_decompress_struct in {};
    jpeg_compress_struct out {};
    bool inCreated = false;
    bool outCreated = false;
    ~Transcode()
    {
        if (outCreated)
            jpeg.destroyCompress(&out);
        if (inCreated)
            jpeg.destroyDecompress(&in);
    }
};

} // namespace

QByteArray JpegTranscoder::transcode(const QByteArray &original, const QByteArray &exif, const QByteArray &icc)
{
    const JpegLibrary &jpeg = codecLibrary<JpegLibrary>();
    JpegErrorManager inErrors, outErrors;
    JpegDestination destination;
    Transcode t{jpeg};
    jpeg_progress_mgr progress{};
    // Reading a 50-megapixel photo's coefficients and writing its progressive scans take seconds.
    progress.progress_monitor = JpegErrorManager::stopOnCancel;
    // Each object has its own error manager, so reading failures land here and writing failures at
    // the next setjmp. The cancel check goes first, so that a cancelled run is not reported as
    // damage.
    if (setjmp(inErrors.jump)) {
        CancelScope::check();
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG is damaged: %1").arg(QString::fromLatin1(inErrors.message)));
    }
    if (setjmp(outErrors.jump)) {
        CancelScope::check();
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjpeg: %1").arg(QString::fromLatin1(outErrors.message)));
    }
    t.in.err = inErrors.install(jpeg);
    jpeg.createDecompress(&t.in);
    t.inCreated = true;
    // Set after createDecompress, which zeroes the struct but keeps err.
    t.in.progress = &progress;
    t.out.err = outErrors.install(jpeg);
    jpeg.createCompress(&t.out);
    t.outCreated = true;
    t.out.progress = &progress;

    jpeg.memSrc(&t.in, reinterpret_cast<const unsigned char *>(original.constData()), (unsigned long)original.size());
    jpeg.readHeader(&t.in, TRUE);
    jvirt_barray_ptr *coefficients = jpeg.readCoefficients(&t.in);
    // libjpeg ends short data with a made-up end marker and only warns, so a cut file still yields
    // coefficients.
    if (inErrors.ranOut)
        throw LocalError(LocalFailure::Truncated,
                         QCoreApplication::translate("LocalCompressor", "the JPEG ends before the picture does"));
    // This resets the compressor to libjpeg's defaults, so optimize_coding and the progression
    // must follow it.
    jpeg.copyCriticalParameters(&t.in, &t.out);
    t.out.optimize_coding = TRUE;
    jpeg.simpleProgression(&t.out);
    destination.install(&t.out);
    // Only starts the file: the coefficients are written by finishCompress, which leaves room for
    // the markers in between.
    jpeg.writeCoefficients(&t.out, coefficients);
    // A marker segment holds at most 65533 bytes of data, six of them the Exif prefix; larger EXIF
    // is left out.
    if (!exif.isEmpty() && exif.size() <= 65533 - 6) {
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + exif;
        jpeg.writeMarker(&t.out, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.constData()), unsigned(app1.size()));
    }
    // The coefficients are the original's, in its own colour space: its profile fits as it is.
    if (icc.size() >= 132)
        jpeg.writeIccProfile(&t.out, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
    jpeg.finishCompress(&t.out);
    jpeg.finishDecompress(&t.in);
    return destination.take();
}
