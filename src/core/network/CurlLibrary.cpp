// SPDX-License-Identifier: GPL-3.0-or-later
#include "CurlLibrary.h"

// Names the libcurl to load and fills the function pointers from it. The library name is a macro
// fixed at compile time, while the functions are looked up at run time. The pointers start out
// null and are usable only after resolve() has returned true.
const char *CurlLibrary::soname()
{
    return QUILLBY_CURL_SONAME;
}

bool CurlLibrary::resolve(QLibrary &library)
{
    // The chain stops at the first lookup that yields false, leaving the later pointers null, so a
    // library lacking one function is refused as a whole. The compiler cannot check a name in
    // quotes against the member beside it; a new function needs both here, matched by hand.
    return resolveFunction(library, "curl_global_init", &globalInit)
        && resolveFunction(library, "curl_easy_init", &easyInit)
        && resolveFunction(library, "curl_easy_cleanup", &easyCleanup)
        && resolveFunction(library, "curl_easy_setopt", &easySetopt)
        && resolveFunction(library, "curl_easy_getinfo", &easyGetinfo)
        && resolveFunction(library, "curl_easy_strerror", &easyStrerror)
        && resolveFunction(library, "curl_easy_option_by_id", &easyOptionById)
        && resolveFunction(library, "curl_multi_init", &multiInit)
        && resolveFunction(library, "curl_multi_cleanup", &multiCleanup)
        && resolveFunction(library, "curl_multi_setopt", &multiSetopt)
        && resolveFunction(library, "curl_multi_strerror", &multiStrerror)
        && resolveFunction(library, "curl_multi_add_handle", &multiAddHandle)
        && resolveFunction(library, "curl_multi_remove_handle", &multiRemoveHandle)
        && resolveFunction(library, "curl_multi_perform", &multiPerform)
        && resolveFunction(library, "curl_multi_info_read", &multiInfoRead)
        && resolveFunction(library, "curl_multi_poll", &multiPoll)
        && resolveFunction(library, "curl_multi_wakeup", &multiWakeup)
        && resolveFunction(library, "curl_share_init", &shareInit)
        && resolveFunction(library, "curl_share_setopt", &shareSetopt)
        && resolveFunction(library, "curl_share_strerror", &shareStrerror)
        && resolveFunction(library, "curl_share_cleanup", &shareCleanup)
        && resolveFunction(library, "curl_slist_append", &slistAppend)
        && resolveFunction(library, "curl_slist_free_all", &slistFreeAll);
}
