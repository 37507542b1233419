// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegDestination.h"

namespace {

// Collects libjpeg's compressed output in a byte array that doubles when full. libjpeg calls init,
// grow and term with only its own struct, from which of() finds the object again, so install()
// must come first. take() is valid after term has set the final length.
constexpr qsizetype FirstSize = 64 * 1024;

} // namespace

JpegDestination::JpegDestination()
{
    m_manager.init_destination = init;
    m_manager.empty_output_buffer = grow;
    m_manager.term_destination = term;
    m_manager.owner = this;
}

void JpegDestination::install(j_compress_ptr info)
{
    info->dest = &m_manager;
}

JpegDestination *JpegDestination::of(j_compress_ptr info)
{
    return static_cast<Manager *>(info->dest)->owner;
}

void JpegDestination::init(j_compress_ptr info)
{
    JpegDestination *self = of(info);
    self->m_bytes.resize(FirstSize);
    self->m_used = 0;
    self->m_manager.next_output_byte = reinterpret_cast<JOCTET *>(self->m_bytes.data());
    self->m_manager.free_in_buffer = std::size_t(self->m_bytes.size());
}

boolean JpegDestination::grow(j_compress_ptr info)
{
    // libjpeg calls this with the whole buffer full.
    JpegDestination *self = of(info);
    self->m_used = self->m_bytes.size();
    self->m_bytes.resize(self->m_bytes.size() * 2);
    // resize() may move the bytes, so the pointer is computed anew: growing from 64 to 128 KiB
    // continues at 64 KiB with 64 KiB free.
    self->m_manager.next_output_byte = reinterpret_cast<JOCTET *>(self->m_bytes.data() + self->m_used);
    self->m_manager.free_in_buffer = std::size_t(self->m_bytes.size() - self->m_used);
    return TRUE;
}

void JpegDestination::term(j_compress_ptr info)
{
    JpegDestination *self = of(info);
    // What libjpeg left free is not output: 131072 bytes with 30000 free give 101072.
    self->m_used = self->m_bytes.size() - qsizetype(self->m_manager.free_in_buffer);
}

QByteArray JpegDestination::take()
{
    m_bytes.truncate(m_used);
    m_used = 0;
    return std::move(m_bytes);
}
