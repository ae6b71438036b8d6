// libcurl, opened when the first stream opens: a process that only sets the
// engine up never maps it, nor the TLS, Kerberos, LDAP and SSH libraries it
// pulls in.
#pragma once

#include <curl/curl.h>

namespace tla {

struct CurlApi {
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_pause) easyPause = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
};

// libcurl, opened and set up on the first call; null when it can't be.
const CurlApi* curlApi();

// What every request of the engine asks: the address, http and https only
// (also after redirects, which are followed up to maxRedirects), the
// engine's user agent and the connect time-out.
void setWebRequest(const CurlApi& curl, CURL* easy, const char* url, long maxRedirects, long connectTimeoutMs);

} // namespace tla
