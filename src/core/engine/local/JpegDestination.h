// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

#include <cstdio>

#include <jpeglib.h>

// libjpeg's output into a QByteArray that this object owns. jpeg_mem_dest hands its buffer
// back only when the stream is finished: a compression abandoned halfway (Stop, an error)
// leaves the pointer it was given stale, and freeing that is a double free. Here the bytes
// are ours at every moment, and go with this object whatever happens.
class JpegDestination
{
public:
    JpegDestination();
    JpegDestination(const JpegDestination &) = delete;
    JpegDestination &operator=(const JpegDestination &) = delete;

    // Becomes the object's destination (after jpeg_create_compress); it must outlive the
    // compression. Made before the setjmp, so that jumping back never skips it.
    void install(j_compress_ptr info);
    // The whole stream, once jpeg_finish_compress has returned.
    QByteArray take();

private:
    static void init(j_compress_ptr info);
    static boolean grow(j_compress_ptr info);
    static void term(j_compress_ptr info);
    static JpegDestination *of(j_compress_ptr info);

    struct Manager : jpeg_destination_mgr
    {
        JpegDestination *owner = nullptr;
    };
    Manager m_manager;
    QByteArray m_bytes;
    qsizetype m_used = 0;
};
