// SPDX-License-Identifier: GPL-3.0-or-later
#include "PngDecoder.h"

#include "CancelScope.h"
#include "ExifSubset.h"
#include "LocalFailure.h"

#include <QCoreApplication>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <optional>

namespace {

// Metadata chunks larger than this are someone's trick, not a caption.
constexpr png_alloc_size_t MaxChunkBytes = 8 * 1024 * 1024;

// State shared by the libpng callbacks of one decode: readBytes() moves through the file with it
// and onError() leaves its message in it. libpng holds its address, so it must outlive the read
// struct; both decoders declare it before their PngRead, which is therefore destroyed first.
struct Reader
{
    const QByteArray *bytes = nullptr;
    qsizetype at = 0;
    // Set just before the error is raised, so the setjmp branch can report Truncated instead of
    // Corrupt.
    bool ranOut = false;
    char message[200] = {};
};

// libpng's read callback. It must deliver exactly the length asked for or not return at all:
// png_error() ends in onError(), which jumps back to the decoder.
void readBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto *reader = static_cast<Reader *>(png_get_io_ptr(png));
    if (reader->at + qsizetype(length) > reader->bytes->size()) {
        reader->ranOut = true;
        png_error(png, "the PNG ends before the picture does");
    }
    std::memcpy(out, reader->bytes->constData() + reader->at, length);
    reader->at += qsizetype(length);
}

// libpng requires that an error handler does not return. It jumps to the setjmp of the decoder,
// which throws the LocalError there, so no C++ exception has to unwind through libpng's C frames.
void onError(png_structp png, png_const_charp message)
{
    auto *reader = static_cast<Reader *>(png_get_error_ptr(png));
    // Copies at most 199 characters; the array starts as zeros, so a longer message is cut and
    // still ends in a NUL.
    std::strncpy(reader->message, message, sizeof reader->message - 1);
    png_longjmp(png, 1);
}

// Passing a handler that does nothing keeps libpng from using its default one, which prints to
// stderr.
void onWarning(png_structp, png_const_charp) {}

// Frees libpng's structures on every way out: a return, a LocalError or a cancel. libpng accepts
// null pointers here, so it also serves when one of the two creations failed.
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
    // The chunks start after the 8-byte signature, which is not examined here.
    qsizetype at = 8;
    while (at + 8 <= bytes.size()) {
        const quint32 length = quint32(data[at]) << 24 | quint32(data[at + 1]) << 16 | quint32(data[at + 2]) << 8 | data[at + 3];
        // The 12 bytes are length, type and CRC (4 each) around the data. An IHDR of 13 bytes at 8
        // must fit up to 8 + 12 + 13 = 33, where the next chunk starts. The sum is made in 64 bits
        // because a declared length can reach 4 GiB.
        if (qint64(at) + 12 + qint64(length) > bytes.size())
            throw LocalError(LocalFailure::Truncated,
                             QCoreApplication::translate("LocalCompressor", "the PNG ends inside a chunk"));
        // Whatever follows IEND is ignored. A file that runs out before it, even exactly between
        // two chunks, leaves the loop and counts as truncated.
        if (std::memcmp(data + at + 4, "IEND", 4) == 0)
            return;
        at += 12 + qsizetype(length);
    }
    throw LocalError(LocalFailure::Truncated,
                     QCoreApplication::translate("LocalCompressor", "the PNG ends before its last chunk"));
}

// The first byte is widened to unsigned before the shift: as an int, a value of 128 or more would
// be moved into the sign bit.
quint32 be32(const uchar *p)
{
    return quint32(p[0]) << 24 | quint32(p[1]) << 16 | quint32(p[2]) << 8 | p[3];
}

// A zlib stream of at most limit bytes once inflated; nothing when it is longer or broken.
std::optional<QByteArray> inflated(const uchar *data, qsizetype size, qsizetype limit)
{
    // One byte more than the limit tells "exactly full" from "too long". With a limit of 65536, a
    // stream of 65536 bytes ends with a byte to spare, while one of 65537 fills the buffer and
    // fails the length test below. The buffer also bounds the memory, however far the data would
    // expand.
    QByteArray out(limit + 1, Qt::Uninitialized);
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return std::nullopt;
    stream.next_in = const_cast<Bytef *>(data);
    stream.avail_in = uInt(size);
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    // All input and all room are given at once, so one call suffices. Input that is cut short, or
    // output that does not fit, gives a status other than Z_STREAM_END.
    const int status = inflate(&stream, Z_FINISH);
    const qsizetype length = out.size() - qsizetype(stream.avail_out);
    inflateEnd(&stream);
    if (status != Z_STREAM_END || length > limit)
        return std::nullopt;
    out.truncate(length);
    return out;
}

// The text of one tEXt, zTXt or iTXt chunk's data, in UTF-8, when its keyword is one an output
// may keep.
std::optional<std::pair<QByteArray, QByteArray>> keptText(const uchar *type, const uchar *data, qsizetype size)
{
    const auto *end = data + size;
    const auto *nul = static_cast<const uchar *>(std::memchr(data, 0, std::size_t(size)));
    // PNG allows keywords of 1 to 79 bytes, closed by a NUL; anything else is refused before it is
    // copied.
    if (!nul || nul == data || nul - data > 79)
        return std::nullopt;
    const QByteArray keyword(reinterpret_cast<const char *>(data), nul - data);
    // The comparison ignores case, but the keyword is returned as the file spells it.
    const QByteArray lower = keyword.toLower();
    if (lower != "copyright" && lower != "creation time")
        return std::nullopt;
    const uchar *text = nul + 1;
    if (std::memcmp(type, "tEXt", 4) == 0) {
        // The limit counts Latin-1 bytes, before the conversion. The UTF-8 text can be up to twice
        // as long, since each byte from 0x80 up becomes two.
        if (end - text > PngDecoder::MaxTextBytes)
            return std::nullopt;
        return std::pair(keyword, QString::fromLatin1(reinterpret_cast<const char *>(text), end - text).toUtf8());
    }
    if (std::memcmp(type, "zTXt", 4) == 0) {
        // The keyword's NUL may be the chunk's last byte, so the end is tested before the method
        // byte is read. Method 0, zlib's deflate, is the one PNG defines.
        if (text >= end || *text != 0)
            return std::nullopt;
        const std::optional<QByteArray> plain = inflated(text + 1, end - text - 1, PngDecoder::MaxTextBytes);
        if (!plain)
            return std::nullopt;
        return std::pair(keyword, QString::fromLatin1(*plain).toUtf8());
    }
    // iTXt: compressed or not, the method, a language tag and a translated keyword, the text.
    if (end - text < 2)
        return std::nullopt;
    const bool compressed = text[0] != 0;
    if (text[1] != 0)
        return std::nullopt;
    // Past the compression flag and the method; the loop then steps over the language tag and the
    // translated keyword. Each may be empty but must have its NUL, or the chunk is refused.
    text += 2;
    for (int field = 0; field < 2; ++field) {
        const auto *stop = static_cast<const uchar *>(std::memchr(text, 0, std::size_t(end - text)));
        if (!stop)
            return std::nullopt;
        text = stop + 1;
    }
    if (!compressed) {
        if (end - text > PngDecoder::MaxTextBytes)
            return std::nullopt;
        // iTXt is UTF-8 already, so unlike the other two types it is taken over without
        // conversion.
        return std::pair(keyword, QByteArray(reinterpret_cast<const char *>(text), end - text));
    }
    std::optional<QByteArray> plain = inflated(text, end - text, PngDecoder::MaxTextBytes);
    if (!plain)
        return std::nullopt;
    return std::pair(keyword, std::move(*plain));
}

// Calls visit(type, data, size) for each whole chunk with a sound CRC, in file order, up to
// IEND or until it returns false. A damaged chunk is passed over, as libpng passes over an
// ancillary one.
template<typename Visit>
void eachChunk(const QByteArray &bytes, Visit visit)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.constData());
    qsizetype at = 8;
    while (at + 12 <= bytes.size()) {
        const quint32 length = be32(data + at);
        // Ends the walk quietly instead of throwing: textsOf() and exifOf() can be called on bytes
        // that checkChunks() has not seen, and then return what came before the cut.
        if (qint64(at) + 12 + qint64(length) > bytes.size())
            return;
        const uchar *type = data + at + 4;
        if (std::memcmp(type, "IEND", 4) == 0)
            return;
        // The CRC follows the data and covers type and data but not the length field, hence length
        // + 4 from the type on. The test comes first, so visit() does not see a damaged chunk and
        // the walk goes on to the next.
        if (be32(type + 4 + length) == quint32(crc32(0, type, uInt(length) + 4)) && !visit(type, type + 4, qsizetype(length)))
            return;
        at += 12 + qsizetype(length);
    }
}

} // namespace

std::vector<std::pair<QByteArray, QByteArray>> PngDecoder::textsOf(const QByteArray &bytes)
{
    std::vector<std::pair<QByteArray, QByteArray>> texts;
    eachChunk(bytes, [&](const uchar *type, const uchar *data, qsizetype size) {
        const bool text = std::memcmp(type, "tEXt", 4) == 0 || std::memcmp(type, "zTXt", 4) == 0
            || std::memcmp(type, "iTXt", 4) == 0;
        if (text) {
            if (auto kept = keptText(type, data, size))
                texts.push_back(std::move(*kept));
        }
        // Counts the texts kept, not the chunks seen: unwanted keywords use up none of the budget.
        // Once it is full the walk stops.
        return int(texts.size()) < MaxTexts;
    });
    return texts;
}

QByteArray PngDecoder::exifOf(const QByteArray &bytes)
{
    QByteArray exif;
    eachChunk(bytes, [&](const uchar *type, const uchar *data, qsizetype size) {
        if (std::memcmp(type, "eXIf", 4) != 0)
            return true;
        // Some writers put JPEG's "Exif\0\0" before the TIFF structure, which libpng refuses.
        exif = ExifSubset::withoutPrefix(QByteArray(reinterpret_cast<const char *>(data), size));
        // Stops at the first eXIf chunk whose CRC holds; a damaged one before it is skipped by
        // eachChunk().
        return false;
    });
    return exif;
}

// Lets libpng decode the pixels and the colour profile, and takes texts and EXIF from the bytes in
// separate walks. The header must describe this same file: its width and height size the raster
// and the row table that libpng writes into.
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

    // Declared before setjmp on purpose: a longjmp past the construction of an object with a
    // destructor is undefined behaviour, and from here these are released normally when the branch
    // below throws.
    Decoded decoded;
    std::vector<png_bytep> rows;
    // Errors in the libpng calls below return here with a nonzero value. The jump buffer belongs
    // to this function's frame, so the reading must stay in this function.
    if (setjmp(png_jmpbuf(read.png))) {
        if (reader.ranOut)
            throw LocalError(LocalFailure::Truncated, QString::fromLatin1(reader.message));
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG is damaged: %1").arg(QString::fromLatin1(reader.message)));
    }
    png_set_read_fn(read.png, &reader, readBytes);
    // The header was checked against the pixel limit; libpng must not believe anything larger.
    png_set_user_limits(read.png, png_uint_32(header.width), png_uint_32(header.height));
    png_set_chunk_malloc_max(read.png, MaxChunkBytes);
    // Every chunk the pixels do not need is passed over without a copy (a thousand text or
    // suggested-palette chunks would each be kept); libpng reads the profile, once, and
    // exifOf() and textsOf() the EXIF and the texts an output may keep, within their budgets.
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    // libpng's list has five bytes per chunk name, the four letters and a NUL, which the literal
    // supplies. This call must follow the one for all chunks, as it makes an exception to it.
    static const png_byte wanted[] = "iCCP";
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_AS_DEFAULT, wanted, 1);
    // A bad CRC in a critical chunk is an error and ends the decode; an ancillary chunk with one
    // is dropped and the picture is still read.
    png_set_crc_action(read.png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(read.png, read.info);

    const int colorType = png_get_color_type(read.png, read.info);
    // Taken from the file's own colour type, before the conversion to RGB below hides it. Types 0
    // and 4 count as grey; a palette (type 3) has the colour bit set and does not, even if its
    // entries are all grey.
    decoded.grey = (colorType & PNG_COLOR_MASK_COLOR) == 0;
    if (png_get_bit_depth(read.png, read.info) == 16)
        decoded.sixteenBitPng = bytes;
    png_set_expand(read.png); // palette to RGB, grey below 8 bits to 8, tRNS to alpha
    // Keeps the high byte of each 16-bit sample. The low one is lost to the raster, which is why
    // the file itself was kept above.
    png_set_strip_16(read.png);
    png_set_gray_to_rgb(read.png);
    // Gives 7 passes for an interlaced picture and 1 otherwise. Like the conversions above, it
    // must be requested before png_read_update_info(), which fixes the output layout that the
    // channel count is then read from.
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);

    const int channels = png_get_channels(read.png, read.info);
    if (channels != 3 && channels != 4)
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG has %1 channels after expansion").arg(channels));
    decoded.raster = Raster(header.width, header.height, channels);
    rows.resize(std::size_t(header.height));
    for (int y = 0; y < header.height; ++y)
        rows[std::size_t(y)] = decoded.raster.row(y);
    // Row by row, so Stop is seen between rows: a 4K picture takes a second or more to inflate.
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass goes over all rows and fills in its own pixels, leaving those of earlier
        // passes. The rows must therefore stay in place between passes and cannot be one reused
        // buffer.
        for (int y = 0; y < header.height; ++y) {
            // Throws from this function's own loop, not from inside a libpng callback, so the
            // exception passes through C++ frames alone.
            CancelScope::check();
            png_read_row(read.png, rows[std::size_t(y)], nullptr);
        }
    }
    // Reads on to IEND, so a critical chunk damaged after the pixels still fails the decode.
    png_read_end(read.png, read.info);

    decoded.texts = textsOf(bytes);
    png_charp iccName = nullptr;
    int iccCompression = 0;
    png_bytep iccProfile = nullptr;
    png_uint_32 iccLength = 0;
    // The profile belongs to the info struct and is freed with it on return, so its bytes are
    // copied.
    if (png_get_iCCP(read.png, read.info, &iccName, &iccCompression, &iccProfile, &iccLength) && iccProfile)
        decoded.icc = QByteArray(reinterpret_cast<const char *>(iccProfile), qsizetype(iccLength));
    decoded.exif = exifOf(bytes);
    decoded.orientation = ExifSubset::orientation(decoded.exif);
    return decoded;
}

// Follows decode() in its order of calls, but asks for no reduction of depth and no conversion to
// RGB, so samples arrive in the file's big-endian order. Metadata is not returned.
std::optional<PngWriter::Image> PngDecoder::decodeSixteen(const QByteArray &bytes, const ImageHeader &header)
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

    PngWriter::Image image;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(read.png))) {
        if (reader.ranOut)
            throw LocalError(LocalFailure::Truncated, QString::fromLatin1(reader.message));
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG is damaged: %1").arg(QString::fromLatin1(reader.message)));
    }
    png_set_read_fn(read.png, &reader, readBytes);
    png_set_user_limits(read.png, png_uint_32(header.width), png_uint_32(header.height));
    png_set_chunk_malloc_max(read.png, MaxChunkBytes);
    // With a count of 0 this rule covers just the chunks libpng does not know; the -1 in decode()
    // includes the ancillary ones it knows.
    png_set_keep_unknown_chunks(read.png, PNG_HANDLE_CHUNK_NEVER, nullptr, 0);
    png_set_crc_action(read.png, PNG_CRC_DEFAULT, PNG_CRC_WARN_DISCARD);
    png_read_info(read.png, read.info);
    if (png_get_bit_depth(read.png, read.info) != 16)
        return std::nullopt;
    // Adds an alpha channel when the file names a transparent colour: grey goes from 1 channel to
    // 2, RGB from 3 to 4. Palettes cannot occur at this depth.
    png_set_tRNS_to_alpha(read.png);
    const int passes = png_set_interlace_handling(read.png);
    png_read_update_info(read.png, read.info);

    const int channels = png_get_channels(read.png, read.info);
    image.width = header.width;
    image.height = header.height;
    image.bitDepth = 16;
    // PNG's colour types do not follow the channel count: 1 is grey (0), 2 grey with alpha (4), 3
    // RGB (2) and 4 RGBA (6).
    image.colorType = channels == 1 ? 0 : channels == 2 ? 4 : channels == 3 ? 2 : 6;
    const std::size_t length = PngWriter::rowBytes(image.width, image.colorType, 16);
    // The rows are spaced by this length while libpng writes its own row size, so the two must
    // agree or rows would overlap. For RGB, 100 pixels make 100 × 3 × 2 = 600 bytes.
    if (png_get_rowbytes(read.png, read.info) != length)
        throw LocalError(LocalFailure::Corrupt, QCoreApplication::translate("LocalCompressor", "the PNG has %1 channels after expansion").arg(channels));
    try {
        image.rows.resize(length * std::size_t(image.height));
    } catch (const std::bad_alloc &) {
        throw LocalError(LocalFailure::TooLarge, QCoreApplication::translate("LocalCompressor", "not enough memory for %1×%2 pixels").arg(image.width).arg(image.height));
    }
    rows.resize(std::size_t(header.height));
    // These pointers go into image.rows, which must not be resized from here until the last row is
    // read.
    for (int y = 0; y < header.height; ++y)
        rows[std::size_t(y)] = image.rows.data() + std::size_t(y) * length;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < header.height; ++y) {
            CancelScope::check();
            png_read_row(read.png, rows[std::size_t(y)], nullptr);
        }
    }
    png_read_end(read.png, read.info);
    return image;
}
