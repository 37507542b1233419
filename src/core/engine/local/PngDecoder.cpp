// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngDecoder.h"

#include "CancelScope.h"
#include "LocalFailure.h"

#include <QCoreApplication>

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace {

// Metadata chunks larger than this are someone's trick, not a caption.
constexpr png_alloc_size_t MaxChunkBytes = 8 * 1024 * 1024;

// One Reader serves as both libpng's read pointer and its error pointer, so readBytes, onError and
// decode share it. That is how decode can tell a file that ran out from one that is damaged, after
// libpng has jumped back to it.
struct Reader
{
    const QByteArray *bytes = nullptr;
    qsizetype at = 0;
    bool ranOut = false;
    char message[200] = {};
};

void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
    if (reader->at + qsizetype(length) > reader->bytes->size()) {
        // Set before png_error, which does not return: it ends in onError, which jumps to the
        // setjmp in decode.
        reader->ranOut = true;
        png_error(png, "the PNG ends before the picture does");
    }
    std::memcpy(out, reader->bytes->constData() + reader->at, length);
    reader->at += qsizetype(length);
}

// libpng forbids this handler to return, so it leaves by a jump. The text is copied first, and
// stopping one byte short keeps the final zero that Reader was initialised with, so a long message
// is cut but still terminated.
void onError(png_structp png, png_const_charp message)
{
    auto *reader = static_cast<Reader *>(png_get_error_ptr(png));
    std::strncpy(reader->message, message, sizeof reader->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Frees both libpng structs on a normal return and on every throw from decode. Null members are
// fine for the destroy call, so it also covers a failed create.
struct PngRead
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngRead() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Every chunk's length within the file: libpng sizes some buffers by the length a chunk
// declares, before it finds that the data is not there.
void checkChunks(const QByteArray &bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    // Skips the 8-byte signature without checking it.
    qsizetype at = 8;
    while (at + 8 <= bytes.size()) {
        const quint32 length = quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8 | data[at + 3];
        // The 12 is the length, type and CRC fields, 4 bytes each. An IHDR at 8 with length 13
        // ends at 8 + 12 + 13 = 33, where the next chunk starts. The sum is 64-bit so that a
        // declared length near 4 GiB cannot wrap and pass.
        if (qint64(at) + 12 + qint64(length) > bytes.size())
            throw LocalError(LocalFailure::Truncated,
                             QCoreApplication::translate("LocalCompressor", "the PNG ends inside a chunk"));
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return;
        at += 12 + qsizetype(length);
    }
    throw LocalError(LocalFailure::Truncated,
                     QCoreApplication::translate("LocalCompressor", "the PNG ends before its last chunk"));
}

} // namespace

Decoded PngDecoder::decode(const QByteArray &bytes, const ImageHeader &header)
{
    checkChunks(bytes);
    Reader reader;
    reader.bytes = &bytes;
    PngRead read;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reader, onError, onWarning);
    if (!read.png)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libpng could not start"));
    read.info = png_create_info_struct(read.png);
    if (!read.info)
        throw LocalError(LocalFailure::EncodeFailed, QStringLiteral("libpng could not start"));

    // These two are declared ahead of setjmp because a jump back must not skip the destructor of
    // an object created after it.
    Decoded decoded;
    std::vector<png_bytep> rows;
    // Zero on the first pass, nonzero when onError jumps here. The exception is thrown from this
    // frame, so it never has to unwind through libpng's C code.
    if (setjmp(png_jmpbuf(read.png))) {
        if (reader.ranOut)
            throw LocalError(LocalFailure::Truncated, QString::fromLatin1(reader.message));
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG is damaged: %1").arg(QString::fromLatin1(reader.message)));
    }
    png_set_read_fn(read.png, &reader, readBytes);
    // The header was checked against the pixel limit; libpng must not believe anything larger.
    png_set_user_limits(read.png, png_uint_32(header.width), png_uint_32(header.height));
    png_set_chunk_malloc_max(read.png, MaxChunkBytes);
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    // A bad CRC in a critical chunk stays an error; in an ancillary one it costs only that chunk,
    // and the picture still decodes.
    png_set_crc_action(read.png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(read.png, read.info);

    const int colorType = png_get_color_type(read.png, read.info);
    // Read before the expansions below, which turn grey into RGB. A palette type has the colour
    // bit set, so it counts as colour even if its entries are all grey.
    decoded.grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    png_set_expand(read.png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    png_set_strip_16(read.png);
    png_set_gray_to_rgb(read.png);
    // Seven for an interlaced file, otherwise one. It has to be asked for before
    // png_read_update_info, which fixes the output layout that png_get_channels then reports.
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);

    const int channels = png_get_channels(read.png, read.info);
    if (channels != 3 && channels != 4)
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG has %1 channels after expansion").arg(channels));
    // libpng writes straight into this raster through the row pointers, so it must not be replaced
    // or resized until reading ends.
    decoded.raster = Raster(header.width, header.height, channels);
    rows.resize(std::size_t(header.height));
    for (int y = 0; y < header.height; ++y)
        rows[std::size_t(y)] = decoded.raster.row(y);
    // Row by row, so Stop is seen between rows: a 4K picture takes a second or more to inflate.
    for (int pass = 0; pass < passes; ++pass) {
        // Each interlace pass goes over the same rows and fills in more of their pixels, so their
        // contents must survive from one pass to the next.
        for (int y = 0; y < header.height; ++y) {
            CancelScope::check();
            png_read_row(read.png, rows[std::size_t(y)], nullptr);
        }
    }
    // Also reads the chunks after the picture data, so text stored there is found below.
    png_read_end(read.png, read.info);

    png_textp text = nullptr;
    const int count = png_get_text(read.png, read.info, &text, nullptr);
    for (int i = 0; i < count; ++i) {
        // tEXt and zTXt are Latin-1, iTXt is UTF-8; the writer keeps them all as UTF-8.
        const bool international = text[i].compression > 0;
        // libpng keeps the length of iTXt text in a separate field and leaves text_length at zero
        // for it.
        const QByteArray raw(text[i].text, qsizetype(international ? text[i].itxt_length : text[i].text_length));
        decoded.texts.emplace_back(QByteArray(text[i].key), international ? raw : QString::fromLatin1(raw).toUtf8());
    }
#ifdef PNG_eXIf_SUPPORTED
    png_charp iccName = nullptr;
    int iccCompression = 0;
    png_bytep iccProfile = nullptr;
    png_uint_32 iccLength = 0;
    // The profile belongs to the info struct, so it is copied before PngRead frees that; the EXIF
    // bytes below likewise.
    if (png_get_iCCP(read.png, read.info, &iccName, &iccCompression, &iccProfile, &iccLength) && iccProfile)
        decoded.icc = QByteArray(reinterpret_cast<const char *>(iccProfile), qsizetype(iccLength));
    png_bytep exif = nullptr;
    png_uint_32 exifLength = 0;
    if (png_get_eXIf_1(read.png, read.info, &exifLength, &exif) && exif)
        decoded.exif = QByteArray(reinterpret_cast<const char *>(exif), qsizetype(exifLength));
#endif
    return decoded;
}
