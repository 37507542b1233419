// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExifSubset.h"

#include <algorithm>
#include <map>
#include <cstring>
#include <optional>
#include <vector>

namespace {

// Picks single entries out of a TIFF-structured EXIF block and builds a new, smaller block from
// them. Tiff finds entries and describes them as Refs into the source, Budget turns a Ref into an
// Entry with its bytes while the limits allow, and TiffWriter lays the entries out again. Values
// are copied without swapping, so the writer must use the byte order of the source. subset()
// gathers three lists first, then writes IFD0 with placeholder pointers and patches each one just
// before its directory is appended.
constexpr uint16_t TagOrientation = 0x0112;
constexpr uint16_t TagCopyright = 0x8298;
constexpr uint16_t TagExifIfd = 0x8769;
constexpr uint16_t TagGpsIfd = 0x8825;
constexpr uint16_t TagDateTimeOriginal = 0x9003;
constexpr uint16_t TagOffsetTimeOriginal = 0x9011;
constexpr uint16_t TagSubSecTimeOriginal = 0x9291;

constexpr uint16_t TypeShort = 3;
constexpr uint16_t TypeLong = 4;
// GPSVersionID … GPSHPositioningError: the tags a GPS directory may hold.
constexpr uint16_t LastGpsTag = 0x001f;

// One directory entry as the source has it: where its value lies, nothing copied yet.
struct Ref
{
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    qsizetype at = 0;   // the value's offset in the source
    qsizetype size = 0; // the value's length
};

// An entry to write: its value in the source's byte order.
struct Entry
{
    uint16_t tag;
    uint16_t type;
    uint32_t count;
    QByteArray value;
    qsizetype source = -1; // where the value came from: entries of the same bytes share them
};

class Tiff
{
public:
    explicit Tiff(const QByteArray &bytes)
        : m_bytes(bytes)
    {
        if (bytes.size() >= 8 && (bytes.startsWith("II*\0") || bytes.startsWith(QByteArray("MM\0*", 4))))
            m_valid = true;
        m_little = bytes.startsWith("II");
    }
    // orientation() and subset() ask this before reading, because u16() and u32() would take data
    // with no byte order mark for big-endian.
    bool valid() const { return m_valid; }
    bool little() const { return m_little; }

    std::optional<uint32_t> u32(qint64 at) const
    {
        // Offsets come from the data itself, so each read is checked. In 10 bytes, offset 6 is the
        // last that still holds four. The 64-bit offset keeps at + 4 from wrapping.
        if (at < 0 || at + 4 > m_bytes.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at);
        // The top byte is widened to unsigned before the shift, since 0x80 or more would otherwise
        // land in the sign bit of an int. The bytes 08 00 00 00 read as 8 in little-endian order
        // and as 0x08000000 in big-endian order.
        return m_little ? uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24)
                        : uint32_t(uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
    }
    std::optional<uint16_t> u16(qint64 at) const
    {
        if (at < 0 || at + 2 > m_bytes.size())
            return std::nullopt;
        const auto *p = reinterpret_cast<const uchar *>(m_bytes.constData() + at);
        return m_little ? uint16_t(p[0] | p[1] << 8) : uint16_t(p[0] << 8 | p[1]);
    }

    // Calls visit(ref) for each readable entry of the directory at offset, in order, until it
    // returns false. Entries whose value lies outside the data are passed over; nothing is
    // copied.
    template<typename Visit>
    void walk(uint32_t offset, Visit visit) const
    {
        const std::optional<uint16_t> count = u16(offset);
        if (!count)
            return;
        for (uint32_t i = 0; i < *count; ++i) {
            // A directory is a two-byte count followed by entries of 12 bytes: tag, type, count,
            // and a four-byte value field at + 8. With the directory at 8, entry 0 starts at 10
            // and entry 1 at 22.
            const qint64 at = qint64(offset) + 2 + qint64(i) * 12;
            const auto tag = u16(at), type = u16(at + 2);
            const auto n = u32(at + 4);
            // The table runs past the end of the data here. Entries already visited stand; nothing
            // after this point can be read.
            if (!tag || !type || !n)
                return;
            // At most 8 bytes times a 32-bit count, which fits 64 bits. Type 5 with count 3 gives
            // 24 bytes; an unknown type or a count of zero gives 0 and the entry is skipped.
            const qint64 size = typeSize(*type) * qint64(*n);
            if (size == 0)
                continue;
            qint64 from = at + 8;
            // Values of up to four bytes lie in the field itself; for longer ones the field holds
            // their offset from the start of the data.
            if (size > 4) {
                const std::optional<uint32_t> pointer = u32(at + 8);
                if (!pointer)
                    return;
                from = *pointer;
            }
            if (from + size > m_bytes.size())
                continue;
            if (!visit(Ref{*tag, *type, *n, qsizetype(from), qsizetype(size)}))
                return;
        }
    }

    std::optional<Ref> find(uint32_t offset, uint16_t tag) const
    {
        std::optional<Ref> found;
        // The visitor returns false once the tag is found, so the walk stops there and the first
        // of several entries with the same tag wins.
        walk(offset, [&](const Ref &ref) {
            if (ref.tag == tag)
                found = ref;
            return !found;
        });
        return found;
    }

    // The offset a LONG entry (a pointer to another directory) holds.
    std::optional<uint32_t> pointer(const std::optional<Ref> &ref) const
    {
        // A single LONG takes four bytes, so its value lies in the entry and u32() can read it in
        // place. Any other shape is not followed as a pointer.
        if (!ref || ref->type != TypeLong || ref->count != 1)
            return std::nullopt;
        return u32(ref->at);
    }

    uint32_t firstDirectory() const { return u32(4).value_or(0); }

    static qint64 typeSize(uint16_t type)
    {
        switch (type) {
        case 1: case 2: case 6: case 7: return 1;
        case 3: case 8: return 2;
        case 4: case 9: case 11: return 4;
        case 5: case 10: case 12: return 8;
        default: return 0;
        }
    }

    QByteArray bytes(qsizetype at, qsizetype size) const { return m_bytes.mid(at, size); }

private:
    // Only a reference: the source bytes must outlive this object.
    const QByteArray &m_bytes;
    bool m_valid = false;
    bool m_little = true;
};

// What the subset may copy: so many entries, so many bytes of values; the same bytes named
// twice are copied once.
class Budget
{
public:
    explicit Budget(const Tiff &tiff)
        : m_tiff(tiff)
    {
    }

    std::optional<Entry> take(const Ref &ref)
    {
        if (m_entries >= ExifSubset::MaxEntries)
            return std::nullopt;
        Entry entry{ref.tag, ref.type, ref.count, {}, ref.at};
        // The same bytes means the same offset and the same length. Two entries naming 40 bytes at
        // offset 200 use up 40 bytes of the budget but two of its entries.
        const auto same = std::find_if(m_copies.begin(), m_copies.end(), [&](const Entry &copy) {
            return copy.source == ref.at && copy.value.size() == ref.size;
        });
        if (same != m_copies.end()) {
            entry.value = same->value; // shared, not copied
        } else {
            // A refused value leaves the counters as they were, so a smaller one may still fit.
            // With 60000 bytes used, 6000 more are refused (66000 is over 65536) while 5000 are
            // taken.
            if (m_bytes + ref.size > ExifSubset::MaxBytes)
                return std::nullopt;
            m_bytes += ref.size;
            entry.value = m_tiff.bytes(ref.at, ref.size);
            m_copies.push_back(entry);
        }
        ++m_entries;
        return entry;
    }

private:
    const Tiff &m_tiff;
    int m_entries = 0;
    qsizetype m_bytes = 0;
    std::vector<Entry> m_copies;
};

int orientationOf(const Tiff &tiff)
{
    const std::optional<Ref> ref = tiff.find(tiff.firstDirectory(), TagOrientation);
    if (!ref || ref->type != TypeShort)
        return 1;
    // Anything outside 1..8 counts as upright, so a stored 0 or 9 comes back as 1.
    const int value = tiff.u16(ref->at).value_or(1);
    return value >= 1 && value <= 8 ? value : 1;
}

class TiffWriter
{
public:
    explicit TiffWriter(bool little)
        : m_little(little)
    {
        // The header is eight bytes and names offset 8 as the first directory, so the first call
        // of directory() must be the one for IFD0.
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
        // Little-endian order sends the lowest byte first, big-endian the highest: 8 becomes 08 00
        // 00 00 or 00 00 00 08.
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
        // TIFF wants the entries in ascending tag order. This sorts a copy, so the returned
        // offsets follow the sorted order and not the caller's, unless the caller has sorted the
        // same way.
        std::sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) { return a.tag < b.tag; });
        const qsizetype start = m_out.size();
        // Values too long for their field follow the table: two bytes of count, 12 for each entry
        // and four for the next directory's offset. Two entries in a directory at 8 put the data
        // at 8 + 2 + 24 + 4 = 38.
        const qsizetype dataStart = start + 2 + qsizetype(entries.size()) * 12 + 4;
        QByteArray table, data;
        std::vector<qsizetype> valueAt;
        put16(table, uint16_t(entries.size()));
        for (const Entry &entry : entries) {
            put16(table, entry.tag);
            put16(table, entry.type);
            put32(table, entry.count);
            // The table is appended to the output only at the end, so its own length is added to
            // the start to get the final position of the field.
            valueAt.push_back(start + table.size());
            if (entry.value.size() <= 4) {
                table.append(entry.value);
                // Short values sit at the front of the field whatever the byte order, with zeros
                // after them.
                table.append(QByteArray(4 - entry.value.size(), '\0'));
            } else if (const auto written = m_written.find(entry.source); entry.source >= 0 && written != m_written.end()
                       && written->second.second == entry.value.size()) {
                put32(table, uint32_t(written->second.first)); // the same bytes, written once
            } else {
                // Kept for the life of the writer, so a later directory can point to bytes an
                // earlier one wrote.
                m_written[entry.source] = {dataStart + data.size(), entry.value.size()};
                put32(table, uint32_t(dataStart + data.size()));
                data.append(entry.value);
                // Keeps the offsets of values and of the next directory even, as TIFF asks. A
                // value of 5 bytes gets one zero after it, while its entry still counts 5.
                if (data.size() % 2)
                    data.append('\0');
            }
        }
        // Zero ends the chain: no further directory follows this one.
        put32(table, 0);
        m_out.append(table).append(data);
        return valueAt;
    }
    void patch32(qsizetype at, uint32_t v)
    {
        const QByteArray bytes = value32(v);
        // Replaces four bytes with four, so the offsets already handed out stay right.
        m_out.replace(at, 4, bytes);
    }
    qsizetype size() const { return m_out.size(); }
    QByteArray bytes() const { return m_out; }

private:
    bool m_little;
    QByteArray m_out;
    std::map<qsizetype, std::pair<qsizetype, qsizetype>> m_written; // source → where, how long
};

} // namespace

int ExifSubset::orientation(const QByteArray &tiffBytes)
{
    const Tiff tiff(tiffBytes);
    return tiff.valid() ? orientationOf(tiff) : 1;
}

QByteArray ExifSubset::withoutPrefix(const QByteArray &exif)
{
    // The length is given because the prefix ends in two zero bytes.
    if (exif.startsWith(QByteArray("Exif\0\0", 6)))
        return exif.mid(6);
    return exif;
}

QByteArray ExifSubset::subset(const QByteArray &tiffBytes, Keep keep)
{
    const Tiff tiff(tiffBytes);
    if (!tiff.valid())
        return {};
    const uint32_t ifd0 = tiff.firstDirectory();
    Budget budget(tiff);
    const auto keepTag = [&](std::vector<Entry> &into, uint32_t directory, uint16_t tag) {
        // A tag that is absent and one the budget refuses end alike: nothing is added and the rest
        // goes on.
        if (const std::optional<Ref> ref = tiff.find(directory, tag)) {
            if (std::optional<Entry> entry = budget.take(*ref))
                into.push_back(std::move(*entry));
        }
    };

    std::vector<Entry> top;
    // Upright is what a reader assumes without the tag, so 1 is not written. A picture with
    // nothing else to keep then needs no block at all.
    if (keep.orientation && orientationOf(tiff) != 1)
        keepTag(top, ifd0, TagOrientation);
    if (keep.copyright)
        keepTag(top, ifd0, TagCopyright);
    std::vector<Entry> exif;
    if (keep.creation) {
        const std::optional<uint32_t> at = tiff.pointer(tiff.find(ifd0, TagExifIfd));
        // A pointer back to IFD0 is not followed, so the top directory is not read a second time
        // as an Exif directory.
        if (at && *at != ifd0) {
            for (uint16_t tag : {TagDateTimeOriginal, TagOffsetTimeOriginal, TagSubSecTimeOriginal})
                keepTag(exif, *at, tag);
        }
    }
    std::vector<Entry> gps;
    if (keep.location) {
        const std::optional<uint32_t> at = tiff.pointer(tiff.find(ifd0, TagGpsIfd));
        if (at && *at != ifd0) {
            // Each tag once, the first of its kind, as a reader looks it up.
            tiff.walk(*at, [&](const Ref &ref) {
                // Checked before the budget is asked, so repeated tags use up none of it.
                const bool seen = std::any_of(gps.begin(), gps.end(), [&](const Entry &e) { return e.tag == ref.tag; });
                if (ref.tag <= LastGpsTag && !seen) {
                    std::optional<Entry> entry = budget.take(ref);
                    // The first value the budget refuses ends the GPS walk; the entries gathered
                    // so far are kept.
                    if (!entry)
                        return false;
                    gps.push_back(std::move(*entry));
                }
                return true;
            });
        }
    }
    if (top.empty() && exif.empty() && gps.empty())
        return {};

    TiffWriter writer(tiff.little());
    // Pointers first, patched once their directories are placed.
    if (!exif.empty())
        top.push_back({TagExifIfd, TypeLong, 1, writer.value32(0)});
    // The zero holds the place of an offset not known yet. Being four bytes long, it lies in the
    // entry's own field, where patch32() can reach it.
    if (!gps.empty())
        top.push_back({TagGpsIfd, TypeLong, 1, writer.value32(0)});
    // directory() sorts by the same rule, so this makes valueAt[i] belong to top[i]. Without it
    // the patches could overwrite the wrong entries.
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
        // The next directory starts at the present end of the output, so the patch has to come
        // before directory() makes it longer. With an orientation and this pointer in IFD0, the
        // output ends at 38 and 38 is written.
        writer.patch32(pointerAt(TagExifIfd), uint32_t(writer.size()));
        writer.directory(exif);
    }
    if (!gps.empty()) {
        writer.patch32(pointerAt(TagGpsIfd), uint32_t(writer.size()));
        writer.directory(gps);
    }
    return writer.bytes();
}
