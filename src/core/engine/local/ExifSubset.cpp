// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifSubset.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr uint16_t TagOrientation = 0x0112;
constexpr uint16_t TagCopyright = 0x8298;
constexpr uint16_t TagExifIfd = 0x8769;
constexpr uint16_t TagGpsIfd = 0x8825;
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagOffsetTimeOriginal = 0x9011;
constexpr uint16_t TagSubSecTimeOriginal = 0x9291;

// A LONG takes four bytes, so a pointer always sits inside its entry, where patch32() can fill it
// in later.
constexpr uint16_t TypeLong = 4;

// One directory entry, with its value fetched from wherever it stood. count is the number of
// values, not of bytes: a single SHORT has count 1 and two bytes.
struct Entry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    QByteArray value; // in the source's byte order
};

// Reads a TIFF structure in either byte order. All offsets count from its first byte, and u16()
// and u32() check them against the end, since they come from the file.
class Tiff
{
public:
    explicit Tiff(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        // Eight bytes are the mark and the offset of the first directory. The MM mark has a zero
        // inside, so its length is given; as a plain literal it would end after MM.
        if (bytes.size() >= 8 && (bytes.startsWith("II*\0") || bytes.startsWith(QByteArray("MM\0*", 4))))
            m_valid = true;
        m_little = bytes.startsWith("II");
    }
    bool valid() const { return m_valid; }
    bool little() const { return m_little; }

    std::optional<uint32_t> u32(qsizetype at) const
    {
        if (at < 0 || at + 4 > m_bytes.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at);
        // The bytes 08 00 00 00 are 8 in an II file and 0x08000000 in an MM file. The top byte is
        // made unsigned before the shift, as it could overflow an int.
        return m_little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                        : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    std::optional<uint16_t> u16(qsizetype at) const
    {
        if (at < 0 || at + 2 > m_bytes.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at);
        return m_little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    }

    // The entries of the directory at offset; empty when it cannot be read.
    std::vector<Entry> directory(uint32_t offset) const
    {
        std::vector<Entry> entries;
        const std::optional<uint16_t> count = u16(offset);
        if (!count)
            return entries;
        for (uint32_t i = 0; i < *count; ++i) {
            // Two bytes of count, then 12 bytes per entry: in a directory at 8, the second entry
            // is at 8 + 2 + 12 = 22.
            const qsizetype at = qsizetype(offset) + 2 + qsizetype(i) * 12;
            const auto tag = u16(at), type = u16(at + 2);
            const auto n = u32(at + 4);
            // The table runs past the end of the data; the entries read so far are kept.
            if (!tag || !type || !n)
                break;
            const qsizetype size = typeSize(*type) * qsizetype(*n);
            // An unknown type or a huge count drops this entry only, and the rest are still read.
            if (typeSize(*type) == 0 || *n > 0x100000)
                continue;
            qsizetype from = at + 8;
            // Up to four bytes stand in the entry itself; longer values stand elsewhere and the
            // field holds their offset. A SHORT is read in place, a rational of eight bytes is
            // not. An unreadable offset becomes one that the next check turns down.
            if (size > 4)
                from = qsizetype(u32(at + 8).value_or(0xffffffffu));
            if (from + size > m_bytes.size())
                continue;
            entries.push_back({*tag, *type, *n, m_bytes.mid(from, size)});
        }
        return entries;
    }

    // The offset a LONG entry (a pointer to another directory) holds.
    uint32_t pointerValue(const Entry &entry) const
    {
        // Reads four bytes without checking, so callers first make sure that the value has exactly
        // four.
        const auto *p = reinterpret_cast<const uchar *>(entry.value.constData());
        return m_little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                        : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }

    uint32_t firstDirectory() const { return u32(4).value_or(0); }

    // Bytes per value of a TIFF type; 0 marks a type that is not known.
    static qsizetype typeSize(uint16_t type)
    {
        switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
        }
    }

private:
    // A reference, not a copy: the bytes must outlive the reader.
    const QByteArray &m_bytes;
    bool m_valid = false;
    bool m_little = true;
};

// Returns the first match if a tag occurs twice. The pointer leads into the vector and is good
// only as long as that is unchanged.
const Entry *find(const std::vector<Entry> &entries, uint16_t tag)
{
    for (const Entry &entry : entries) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

// Builds a TIFF structure in one growing buffer. The header already names 8 as the first
// directory's offset, so the first call of directory() has to be the top one.
class TiffWriter
{
public:
    explicit TiffWriter(bool little)
        : m_little(little)
    {
        m_out = little ? QByteArray("II*\0", 4) : QByteArray("MM\0*", 4);
        put32(m_out, 8);
    }

    void put16(QByteArray &out, uint16_t v) const
    {
        if (m_little)
            out.append(char(v & 0xff)).append(char(v >> 8));
        else
            out.append(char(v >> 8)).append(char(v & 0xff));
    }
    void put32(QByteArray &out, uint32_t v) const
    {
        for (int i = 0; i < 4; ++i)
            out.append(char(m_little ? (v >> (8 * i)) & 0xff : (v >> (8 * (3 - i))) & 0xff));
    }
    QByteArray value32(uint32_t v) const
    {
        QByteArray out;
        put32(out, v);
        return out;
    }

    // Appends a directory at the end; returns the offsets of each entry's value field, so a
    // pointer to a later directory can be patched in.
    std::vector<qsizetype> directory(std::vector<Entry> entries)
    {
        // TIFF wants entries in ascending order of tag. The returned offsets follow this order and
        // not the caller's.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        const qsizetype start = m_out.size();
        // Long values go right behind the table and its closing four bytes: with two entries at 8,
        // that is 8 + 2 + 24 + 4 = 38.
        const qsizetype dataStart = start + 2 + qsizetype(entries.size()) * 12 + 4;
        QByteArray table, data;
        std::vector<qsizetype> valueAt;
        put16(table, uint16_t(entries.size()));
        for (const Entry &entry : entries) {
            put16(table, entry.tag);
            put16(table, entry.type);
            put32(table, entry.count);
            // Tag, type and count are already in the table, so this is the value field: 18 for the
            // first entry of a directory at 8.
            valueAt.push_back(start + table.size());
            if (entry.value.size() <= 4) {
                table.append(entry.value);
                table.append(QByteArray(4 - entry.value.size(), '\0'));
            } else {
                put32(table, uint32_t(dataStart + data.size()));
                data.append(entry.value);
                // Keeps offsets even, as TIFF asks: 11 bytes of text take up 12, while count still
                // says 11.
                if (data.size() % 2)
                    data.append('\0');
            }
        }
        // No further directory is chained to this one.
        put32(table, 0);
        m_out.append(table).append(data);
        return valueAt;
    }
    void patch32(qsizetype at, uint32_t v)
    {
        // Four bytes replace four, so no offset handed out earlier moves.
        const QByteArray bytes = value32(v);
        m_out.replace(at, 4, bytes);
    }
    qsizetype size() const { return m_out.size(); }
    QByteArray bytes() const { return m_out; }

private:
    bool m_little;
    QByteArray m_out;
};

} // namespace

// Anything missing, of another type than SHORT or outside 1 to 8 gives 1, so callers need no error
// case.
int ExifSubset::orientation(const QByteArray &tiffBytes)
{
    const Tiff tiff(tiffBytes);
    if (!tiff.valid())
        return 1;
    const std::vector<Entry> ifd0 = tiff.directory(tiff.firstDirectory());
    const Entry *entry = find(ifd0, TagOrientation);
    if (!entry || entry->type != 3 || entry->value.size() < 2)
        return 1;
    const auto *p = reinterpret_cast<const uchar *>(entry->value.constData());
    const int value = tiff.little() ? p[0] | p[1] << 8 : p[0] << 8 | p[1];
    return value >= 1 && value <= 8 ? value : 1;
}

// Builds a new TIFF from the wanted entries instead of cutting the old one down, so whatever is
// not picked here is left out. The top directory is written first, then the Exif and GPS ones it
// points to. With nothing to keep, the result is empty and not a bare header.
QByteArray ExifSubset::subset(const QByteArray &tiffBytes, Keep keep)
{
    const Tiff tiff(tiffBytes);
    if (!tiff.valid())
        return {};
    const std::vector<Entry> ifd0 = tiff.directory(tiff.firstDirectory());

    std::vector<Entry> top;
    // Upright is what a missing tag means, so it is not written. Any other answer proves that the
    // entry exists, which is why find() is not checked.
    if (keep.orientation && orientation(tiffBytes) != 1)
        top.push_back(*find(ifd0, TagOrientation));
    if (keep.copyright) {
        if (const Entry *entry = find(ifd0, TagCopyright))
            top.push_back(*entry);
    }
    std::vector<Entry> exif;
    if (keep.creation) {
        if (const Entry *pointer = find(ifd0, TagExifIfd); pointer && pointer->value.size() == 4) {
            const std::vector<Entry> sub = tiff.directory(tiff.pointerValue(*pointer));
            for (uint16_t tag : {TagDateTimeOriginal, TagOffsetTimeOriginal, TagSubSecTimeOriginal}) {
                if (const Entry *entry = find(sub, tag))
                    exif.push_back(*entry);
            }
        }
    }
    std::vector<Entry> gps;
    if (keep.location) {
        // The GPS directory is taken over whole, unlike the three tags picked for the creation
        // time.
        if (const Entry *pointer = find(ifd0, TagGpsIfd); pointer && pointer->value.size() == 4)
            gps = tiff.directory(tiff.pointerValue(*pointer));
    }
    if (top.empty() && exif.empty() && gps.empty())
        return {};

    // The source's byte order is kept because values are copied as raw bytes and never converted.
    TiffWriter writer(tiff.little());
    // Pointers first, patched once their directories are placed.
    if (!exif.empty())
        top.push_back({TagExifIfd, TypeLong, 1, writer.value32(0)});
    if (!gps.empty())
        top.push_back({TagGpsIfd, TypeLong, 1, writer.value32(0)});
    // directory() sorts a copy of its own. Sorting here as well makes top[i] and valueAt[i] speak
    // of the same entry.
    std::sort(top.begin(), top.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
    const std::vector<qsizetype> valueAt = writer.directory(top);
    auto pointerAt = [&](uint16_t tag) {
        for (std::size_t i = 0; i < top.size(); ++i) {
            if (top[i].tag == tag)
                return valueAt[i];
        }
        return qsizetype(-1);
    };
    if (!exif.empty()) {
        // The size is read before the directory is appended, because the present end is where it
        // will begin. With only the Exif pointer on top, the first directory ends at 8 + 2 + 12 +
        // 4 = 26, so 26 is written at 18.
        writer.patch32(pointerAt(TagExifIfd), uint32_t(writer.size()));
        writer.directory(exif);
    }
    if (!gps.empty()) {
        writer.patch32(pointerAt(TagGpsIfd), uint32_t(writer.size()));
        writer.directory(gps);
    }
    return writer.bytes();
}
