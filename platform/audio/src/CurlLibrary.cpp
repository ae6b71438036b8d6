#include "CurlLibrary.h"

#include "SharedLibrary.h"

#include <optional>

namespace tla {

const CurlApi* curlApi()
{
    static const std::optional<CurlApi> api = []() -> std::optional<CurlApi> {
        void* library = openSystemLibrary("libcurl.so.4");
        CurlApi bound;
        decltype(&curl_global_init) globalInit = nullptr;
        const bool complete = bindSymbol(library, globalInit, "curl_global_init")
            && bindSymbol(library, bound.easyInit, "curl_easy_init")
            && bindSymbol(library, bound.easySetopt, "curl_easy_setopt")
            && bindSymbol(library, bound.easyGetinfo, "curl_easy_getinfo")
            && bindSymbol(library, bound.easyPause, "curl_easy_pause")
            && bindSymbol(library, bound.easyCleanup, "curl_easy_cleanup")
            && bindSymbol(library, bound.multiInit, "curl_multi_init")
            && bindSymbol(library, bound.multiAddHandle, "curl_multi_add_handle")
            && bindSymbol(library, bound.multiRemoveHandle, "curl_multi_remove_handle")
            && bindSymbol(library, bound.multiPerform, "curl_multi_perform")
            && bindSymbol(library, bound.multiPoll, "curl_multi_poll")
            && bindSymbol(library, bound.multiWakeup, "curl_multi_wakeup")
            && bindSymbol(library, bound.multiInfoRead, "curl_multi_info_read")
            && bindSymbol(library, bound.multiCleanup, "curl_multi_cleanup")
            && bindSymbol(library, bound.slistAppend, "curl_slist_append")
            && bindSymbol(library, bound.slistFreeAll, "curl_slist_free_all");
        // Once per process, before any other call, as libcurl asks.
        if (!complete || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            return std::nullopt;
        return bound;
    }();
    return api ? &*api : nullptr;
}

void setWebRequest(const CurlApi& curl, CURL* easy, const char* url, long maxRedirects, long connectTimeoutMs)
{
    curl.easySetopt(easy, CURLOPT_URL, url);
    curl.easySetopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl.easySetopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(easy, CURLOPT_MAXREDIRS, maxRedirects);
    curl.easySetopt(easy, CURLOPT_USERAGENT, "Tunelark/1.1.5");
    curl.easySetopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.easySetopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
}

} // namespace tla
