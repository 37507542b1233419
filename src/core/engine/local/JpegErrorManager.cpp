// SPDX-License-Identifier: GPL-3.0-or-later
#include "JpegErrorManager.h"

#include "CancelScope.h"

#include <jerror.h>

namespace {

// libjpeg requires that error_exit does not return, so the text is formatted first and then
// control jumps to the caller's setjmp, which must already be armed.
void onError(j_common_ptr info)
{
    // The cast holds only while base stays the first member of JpegErrorManager.
    auto *manager = reinterpret_cast<JpegErrorManager *>(info->err);
    (*info->err->format_message)(info, manager->message);
    std::longjmp(manager->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // Level -1 is a warning; 0 and up are trace messages.
    if (level >= 0)
        return;
    auto *manager = reinterpret_cast<JpegErrorManager *>(info->err);
    if (info->err->msg_code == JWRN_JPEG_EOF) {
        manager->ranOut = true;
        (*info->err->format_message)(info, manager->message);
    }
}

void silent(j_common_ptr) {}

} // namespace

jpeg_error_mgr *JpegErrorManager::install(const JpegLibrary &jpeg)
{
    jpeg.stdError(&base);
    base.error_exit = onError;
    base.emit_message = onMessage;
    // libjpeg's default would print to stderr.
    base.output_message = silent;
    return &base;
}

void JpegErrorManager::stopOnCancel(j_common_ptr info)
{
    if (CancelScope::cancelled())
        std::longjmp(reinterpret_cast<JpegErrorManager *>(info->err)->jump, 1);
}
