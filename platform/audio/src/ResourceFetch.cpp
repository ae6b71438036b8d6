#include "ResourceFetch.h"

#include "CurlLibrary.h"
#include "HttpInput.h"
#include "UrlReference.h"
#include "tunelark_audio.h"

#include <algorithm>

namespace tla {

namespace {

constexpr int kPollMs = 200;
// A whole resource must come within this, however it trickles.
constexpr long kLongestFetchMs = 60000;
// Below this rate over the stall time-out a fetch counts as stalled.
constexpr long kLowestBytesPerSecond = 256;

struct Receiver {
    std::vector<std::uint8_t>* body;
    std::vector<std::string>* headers;
    std::size_t maxBytes;
    bool tooLarge = false;
    const std::atomic<bool>* aborted;
};

std::size_t onBody(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* receiver = static_cast<Receiver*>(user);
    const std::size_t bytes = size * count;
    if (*receiver->aborted)
        return 0;
    if (receiver->body->size() + bytes > receiver->maxBytes) {
        receiver->tooLarge = true;
        return 0;
    }
    receiver->body->insert(receiver->body->end(), data, data + bytes);
    return bytes;
}

std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* user)
{
    auto* receiver = static_cast<Receiver*>(user);
    std::string line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.rfind("HTTP/", 0) == 0)
        receiver->headers->clear(); // a redirect's or an interim response's
    if (!line.empty() && receiver->headers->size() < 200)
        receiver->headers->push_back(line);
    return size * count;
}

int errorOf(int result, long status, bool tooLarge)
{
    if (tooLarge || result == CURLE_FILESIZE_EXCEEDED)
        return BASS_ERROR_FORMAT;
    switch (result) {
    case CURLE_OK:
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return BASS_ERROR_ILLPARAM;
    case CURLE_OPERATION_TIMEDOUT:
        return BASS_ERROR_TIMEOUT;
    case CURLE_TOO_MANY_REDIRECTS:
        return BASS_ERROR_FILEOPEN;
    default:
        return status ? BASS_ERROR_NONET : BASS_ERROR_FILEOPEN;
    }
    if (status == 404)
        return BASS_ERROR_NOTFOUND;
    return status / 100 == 2 ? 0 : BASS_ERROR_FILEOPEN;
}

} // namespace

ResourceFetch::ResourceFetch(const CurlApi& curl, CURLM* multi, const HttpOptions& options,
                             const std::atomic<bool>& aborted, std::function<void()> step)
    : m_curl(curl), m_multi(multi), m_options(options), m_aborted(aborted), m_step(std::move(step))
{
}

FetchResult ResourceFetch::fetch(const std::string& url, std::size_t maxBytes)
{
    FetchResult result;
    if (!isWebAddress(url)) {
        result.error = BASS_ERROR_ILLPARAM;
        return result;
    }
    Receiver receiver{&result.body, &result.headers, maxBytes, false, &m_aborted};
    CURL* easy = m_curl.easyInit();
    setWebRequest(m_curl, easy, url.c_str(), m_options.maxRedirects, long(m_options.connectTimeoutMs));
    m_curl.easySetopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    m_curl.easySetopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    m_curl.easySetopt(easy, CURLOPT_TIMEOUT_MS, std::max(kLongestFetchMs, long(m_options.stallTimeoutMs)));
    m_curl.easySetopt(easy, CURLOPT_LOW_SPEED_LIMIT, kLowestBytesPerSecond);
    m_curl.easySetopt(easy, CURLOPT_LOW_SPEED_TIME, std::max(1L, long(m_options.stallTimeoutMs / 1000)));
    m_curl.easySetopt(easy, CURLOPT_WRITEFUNCTION, &onBody);
    m_curl.easySetopt(easy, CURLOPT_WRITEDATA, &receiver);
    m_curl.easySetopt(easy, CURLOPT_HEADERFUNCTION, &onHeader);
    m_curl.easySetopt(easy, CURLOPT_HEADERDATA, &receiver);
    m_curl.multiAddHandle(m_multi, easy);

    int running = 1;
    int curlResult = CURLE_OK;
    while (running && !m_aborted) {
        if (m_curl.multiPerform(m_multi, &running) != CURLM_OK) {
            curlResult = CURLE_FAILED_INIT;
            break;
        }
        m_step();
        if (running)
            m_curl.multiPoll(m_multi, nullptr, 0, kPollMs, nullptr);
    }
    int queued = 0;
    while (CURLMsg* message = m_curl.multiInfoRead(m_multi, &queued))
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
            curlResult = message->data.result;
    long status = 0;
    m_curl.easyGetinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    m_curl.easyGetinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    result.effectiveUrl = effective ? effective : url;
    m_curl.multiRemoveHandle(m_multi, easy);
    m_curl.easyCleanup(easy);
    result.error = m_aborted ? 0 : errorOf(curlResult, status, receiver.tooLarge);
    if (result.error)
        result.body.clear();
    return result;
}

void ResourceFetch::waitOnce(std::chrono::milliseconds most)
{
    m_step();
    if (!m_aborted && most.count() > 0)
        m_curl.multiPoll(m_multi, nullptr, 0, int(std::min<long long>(most.count(), kPollMs)), nullptr);
}

} // namespace tla
