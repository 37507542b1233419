// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegTranscoder.h"

#include "CancelScope.h"
#include "JpegDestination.h"
#include "JpegErrorManager.h"
#include "LocalFailure.h"

#include <QCoreApplication>

#include <cstdlib>

namespace {

// Decodes a JPEG only as far as its DCT coefficients and hands those arrays to a second libjpeg
// object that codes them again, so nothing is requantized. The arrays belong to the reading
// object, which therefore has to stay alive until writing ends. Each side has its own error
// manager and jump target, which is how damaged input is told from a failed write.
struct Transcode
{
    jpeg_decompress_struct in {};
    jpeg_compress_struct out {};
    bool inCreated = false;
    bool outCreated = false;
    ~Transcode()
    {
        if (outCreated)
            jpeg_destroy_compress(&out);
        if (inCreated)
            jpeg_destroy_decompress(&in);
    }
};

// Reading a 50-megapixel photo's coefficients and writing its progressive scans take seconds:
// libjpeg reports progress along the way, and Stop jumps out there.
void stopOnCancel(j_common_ptr info)
{
    if (CancelScope::cancelled())
        std::longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
}

} // namespace

QByteArray JpegTranscoder::transcode(const QByteArray &jpeg, const QByteArray &exif, const QByteArray &icc)
{
    JpegErrorManager inErrors, outErrors;
    JpegDestination destination;
    Transcode t;
    jpeg_progress_mgr progress{};
    progress.progress_monitor = stopOnCancel;
    if (setjmp(inErrors.jump)) {
        CancelScope::check();
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the JPEG is damaged: %1").arg(QString::fromLatin1(inErrors.message)));
    }
    if (setjmp(outErrors.jump)) {
        CancelScope::check();
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libjpeg: %1").arg(QString::fromLatin1(outErrors.message)));
    }
    t.in.err = inErrors.install();
    jpeg_create_decompress(&t.in);
    t.inCreated = true;
    t.in.progress = &progress;
    t.out.err = outErrors.install();
    jpeg_create_compress(&t.out);
    t.outCreated = true;
    t.out.progress = &progress;

    jpeg_mem_src(&t.in, reinterpret_cast<const unsigned char *>(jpeg.constData()), (unsigned long)jpeg.size());
    // No jpeg_save_markers call comes first, so the source's own EXIF, profile and comments are
    // not carried over.
    jpeg_read_header(&t.in, TRUE);
    jvirt_barray_ptr *coefficients = jpeg_read_coefficients(&t.in);
    // Running out of data is only a warning to libjpeg, so the flag is tested once the whole file
    // has been read.
    if (inErrors.ranOut)
        throw LocalError(LocalFailure::Truncated,
                         QCoreApplication::translate("LocalCompressor", "the JPEG ends before the picture does"));
    // Copies size, sampling and quantization tables, but also resets coding options to defaults:
    // optimization and progression must come after it.
    jpeg_copy_critical_parameters(&t.in, &t.out);
    t.out.optimize_coding = TRUE;
    jpeg_simple_progression(&t.out);
    destination.install(&t.out);
    // Only starts the file and notes the arrays. Markers can be added from here until
    // jpeg_finish_compress, which does the actual coding.
    jpeg_write_coefficients(&t.out, coefficients);
    if (!exif.isEmpty() && exif.size() <= 65533 - 6) {
        const QByteArray app1 = QByteArray("Exif\0\0", 6) + exif;
        jpeg_write_marker(&t.out, JPEG_APP0 + 1, reinterpret_cast<const JOCTET *>(app1.constData()), unsigned(app1.size()));
    }
    // The coefficients are the original's, in its own colour space: its profile fits as it is.
    if (icc.size() >= 132)
        jpeg_write_icc_profile(&t.out, reinterpret_cast<const JOCTET *>(icc.constData()), unsigned(icc.size()));
    jpeg_finish_compress(&t.out);
    // Releases the coefficient arrays, so it cannot move above the line before it.
    jpeg_finish_decompress(&t.in);
    return destination.take();
}
