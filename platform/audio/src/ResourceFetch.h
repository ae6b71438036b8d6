// Fetches whole resources (playlists, keys, segments) one at a time over a
// transfer's curl multi handle, on the transfer's thread. Between polls it
// runs the caller's step, so the stream's buffer keeps being fed while a
// slow server answers. Only http and https, also after redirects; bodies
// above a cap are refused rather than held.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

typedef void CURLM;

namespace tla {

struct CurlApi;
struct HttpOptions;

struct FetchResult {
    int error = 0; // a BASS_ERROR_ code; 0 also after an abort
    std::vector<std::uint8_t> body;
    std::string effectiveUrl;             // after redirects
    std::vector<std::string> headers;     // of the final response
};

class ResourceFetch {
public:
    ResourceFetch(const CurlApi& curl, CURLM* multi, const HttpOptions& options, const std::atomic<bool>& aborted,
                  std::function<void()> step);

    FetchResult fetch(const std::string& url, std::size_t maxBytes);
    // Runs the step, then waits up to `most` (at most a poll's time) or
    // until the multi handle is woken.
    void waitOnce(std::chrono::milliseconds most);

private:
    const CurlApi& m_curl;
    CURLM* m_multi;
    const HttpOptions& m_options;
    const std::atomic<bool>& m_aborted;
    std::function<void()> m_step;
};

} // namespace tla
