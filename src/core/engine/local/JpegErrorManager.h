// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "JpegLibrary.h"

#include <csetjmp>

// libjpeg's error handler that jumps back instead of exiting, and remembers a premature end
// of the data (which libjpeg itself only warns about, filling the rest with grey).
struct JpegErrorManager
{
    jpeg_error_mgr base;
    std::jmp_buf jump;
    bool ranOut = false;
    char message[JMSG_LENGTH_MAX] = {};

    // Installs itself as the object's error manager.
    jpeg_error_mgr *install(const JpegLibrary &jpeg);

    // A progress monitor for an object with this error manager: a long decode or write
    // reports progress every row of blocks, and Stop jumps back from there.
    static void stopOnCancel(j_common_ptr info);
};
