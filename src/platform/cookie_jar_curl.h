#pragma once
// The cookie store's side that the HTTP client needs: attaching an easy
// handle to the shared store, and taking note of the cookies a reply has set.
#include <curl/curl.h>

namespace platform {

// Makes `easy` read and write the shared cookie store.
void UseCookieStore(CURL* easy);
// After an exchange whose replies carried Set-Cookie headers: tells the
// change listener what changed and saves the store file.
void NoteReplyCookies();
// curl_global_init, once, before the first easy handle.
void InitCurlOnce();

}  // namespace platform
