#include "HttpInput.h"

#include "CurlLibrary.h"
#include "HlsInput.h"
#include "HlsPlaylist.h"
#include "ReconnectPolicy.h"
#include "tunelark_audio.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace tla {

namespace {

// How often the transfer looks at the clock while data may come (for the
// stall watch), and while it waits for room in the buffer (every read and
// every growth of the buffer wakes it at once).
constexpr int kPollMs = 200;
constexpr int kPausedPollMs = 2000;

bool startsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size()
        && std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b)); });
}

std::size_t parseMetaint(const std::string& value)
{
    std::size_t metaint = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), metaint);
    // A nonsense interval would make the whole stream look like metadata.
    if (error != std::errc() || end != value.data() + value.size() || metaint > (16u << 20))
        return 0;
    return metaint;
}

bool isStatusLine(const std::string& line) { return startsWithNoCase(line, "HTTP/") || startsWithNoCase(line, "ICY "); }

// How a playlist file begins (with or without a byte order mark); audio
// never does.
constexpr std::string_view kPlaylistStarts[] = {"#EXTM3U", "\xEF\xBB\xBF#EXTM3U"};

enum class Sniff { Playlist, NotPlaylist, NeedMore };

Sniff sniffPlaylist(std::span<const std::uint8_t> bytes)
{
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    bool mayBe = false;
    for (std::string_view start : kPlaylistStarts) {
        if (text.substr(0, start.size()) == start)
            return Sniff::Playlist;
        mayBe = mayBe || start.substr(0, text.size()) == text;
    }
    return mayBe ? Sniff::NeedMore : Sniff::NotPlaylist;
}

} // namespace

std::string headerValue(const std::vector<std::string>& headers, const std::string& name)
{
    for (const std::string& line : headers) {
        if (line.size() > name.size() && line[name.size()] == ':' && startsWithNoCase(line, name)) {
            std::string value = line.substr(name.size() + 1);
            std::size_t first = value.find_first_not_of(" \t");
            return first == std::string::npos ? std::string() : value.substr(first);
        }
    }
    return {};
}

HttpInput::HttpInput(std::string url, HttpOptions options, RingBuffer& ring, HttpListener& listener)
    : m_url(std::move(url)), m_options(options), m_ring(ring), m_listener(listener),
      m_stallWatch(std::chrono::milliseconds(options.stallTimeoutMs), std::size_t(options.stallBytesPerSecond))
{
    m_ring.setSpaceListener([this] {
        if (m_waitingForSpace)
            wake();
    });
}

HttpInput::~HttpInput()
{
    abort();
    join();
    m_ring.setSpaceListener(nullptr);
}

bool HttpInput::start()
{
    m_curl = curlApi();
    if (!m_curl)
        return false;
    m_thread = std::thread([this] { run(); });
    m_threadId = m_thread.get_id();
    return true;
}

void HttpInput::abort()
{
    {
        std::lock_guard lock(m_pauseMutex);
        m_aborted = true;
    }
    m_pauseEnded.notify_all();
    wake();
}

void HttpInput::join()
{
    if (m_thread.joinable() && std::this_thread::get_id() != m_thread.get_id())
        m_thread.join();
}

void HttpInput::wake()
{
    std::lock_guard lock(m_multiMutex);
    if (m_multi)
        m_curl->multiWakeup(static_cast<CURLM*>(m_multi));
}

void HttpInput::run()
{
    CURLM* multi = m_curl->multiInit();
    {
        std::lock_guard lock(m_multiMutex);
        m_multi = multi;
    }
    ReconnectPolicy reconnect(m_options.reconnectTries);
    int error = 0;
    while (true) {
        bool complete = false;
        int result = transfer(multi, complete);
        error = m_aborted ? 0 : endError(result);
        if (m_playlist && !error && !m_aborted) {
            if (hlsPlaylistKind(m_playlistBody) != HlsPlaylistKind::None) {
                HlsInput hls(*m_curl, multi, m_options, m_ring, m_listener, m_aborted, m_waitingForSpace);
                error = hls.run(m_playlistUrl, m_playlistBody, m_headers);
                break;
            }
            playAsAudio(); // some other text: the decoder tells it is no audio
            complete = true;
        }
        // A reopened connection that only repeated what was heard did not
        // bring the stream back.
        if (m_reconnecting && m_broughtAudio)
            reconnect.succeeded();
        std::chrono::milliseconds delay{0};
        if (m_aborted || !m_live || complete || !reconnect.nextAttempt(std::chrono::steady_clock::now(), delay)
            || !pause(delay))
            break;
        m_reconnecting = true;
    }
    {
        std::lock_guard lock(m_multiMutex);
        m_multi = nullptr;
    }
    m_curl->multiCleanup(multi);

    m_ring.close();
    m_listener.onEnd(error);
    m_finished = true;
}

bool HttpInput::pause(std::chrono::milliseconds delay)
{
    std::unique_lock lock(m_pauseMutex);
    return !m_pauseEnded.wait_for(lock, delay, [this] { return m_aborted.load(); });
}

int HttpInput::transfer(CURLM* multi, bool& complete)
{
    m_headers.clear();
    m_headerBytes = 0;
    m_headersDone = false;
    m_statusError = 0;
    m_stalled = false;
    m_broughtAudio = false;
    m_toldNothingNew = false;
    m_sniffing = false;
    m_sniffed.clear();
    m_stallWatch.restart(std::chrono::steady_clock::now());
    m_filter = IcyMetadataFilter(0);
    m_easy = m_curl->easyInit();
    curl_slist* requestHeaders = m_curl->slistAppend(nullptr, "Icy-MetaData: 1");
    curl_slist* aliases = m_curl->slistAppend(nullptr, "ICY 200 OK");

    setWebRequest(*m_curl, m_easy, m_url.c_str(), m_options.maxRedirects, long(m_options.connectTimeoutMs));
    m_curl->easySetopt(m_easy, CURLOPT_HTTPHEADER, requestHeaders);
    m_curl->easySetopt(m_easy, CURLOPT_HTTP200ALIASES, aliases);
    m_curl->easySetopt(m_easy, CURLOPT_HEADERFUNCTION, &HttpInput::headerCallback);
    m_curl->easySetopt(m_easy, CURLOPT_HEADERDATA, this);
    m_curl->easySetopt(m_easy, CURLOPT_WRITEFUNCTION, &HttpInput::writeCallback);
    m_curl->easySetopt(m_easy, CURLOPT_WRITEDATA, this);
    m_curl->multiAddHandle(multi, m_easy);

    int running = 1;
    while (running && !m_aborted) {
        if (m_curl->multiPerform(multi, &running) != CURLM_OK)
            break;
        // A repeat that comes slower than it is played leaves the player
        // without sound before anything new arrives.
        if (m_resume.repeating() && m_ring.size() == 0)
            tellNothingNew();
        auto now = std::chrono::steady_clock::now();
        if (m_waitingForSpace) {
            m_stallWatch.paused(now);
            if (flushPending()) {
                m_waitingForSpace = false;
                m_curl->easyPause(m_easy, CURLPAUSE_CONT);
                continue;
            }
        } else if (m_stallWatch.stalled(now)) {
            m_stalled = true;
            break;
        }
        if (running)
            m_curl->multiPoll(multi, nullptr, 0, m_waitingForSpace ? kPausedPollMs : kPollMs, nullptr);
    }
    // What a connection that ended in a repeat brought past it is new.
    if (m_resume.holding()) {
        const std::size_t held = m_resume.heldBytes();
        m_resume.flush(m_resumed);
        if (!m_resumed.empty())
            m_ring.markBreak();
        handOnResumed(held);
    }
    if (m_sniffing) // a body shorter than the start of a playlist
        playAsAudio();
    if (m_reconnecting && m_headersDone && !m_broughtAudio && !m_aborted)
        tellNothingNew();
    // The server may close while audio still waits for room: it goes into
    // the ring before the end is told, or the stream's tail would be lost.
    m_waitingForSpace = true;
    while (!m_aborted && !flushPending())
        m_curl->multiPoll(multi, nullptr, 0, kPausedPollMs, nullptr);
    m_waitingForSpace = false;

    int result = m_stalled ? CURLE_OPERATION_TIMEDOUT : CURLE_OK;
    int queued = 0;
    while (CURLMsg* message = m_curl->multiInfoRead(multi, &queued))
        if (message->msg == CURLMSG_DONE)
            result = message->data.result;
    curl_off_t length = -1;
    m_curl->easyGetinfo(m_easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    complete = result == CURLE_OK && m_headersDone && length >= 0;
    if (m_playlist) {
        char* effective = nullptr;
        m_curl->easyGetinfo(m_easy, CURLINFO_EFFECTIVE_URL, &effective);
        m_playlistUrl = effective ? effective : m_url;
    }

    m_curl->multiRemoveHandle(multi, m_easy);
    m_curl->easyCleanup(m_easy);
    m_curl->slistFreeAll(requestHeaders);
    m_curl->slistFreeAll(aliases);
    m_easy = nullptr;
    return result;
}

int HttpInput::endError(int curlResult) const
{
    if (m_statusError)
        return m_statusError;
    switch (curlResult) {
    case CURLE_OK:
        return 0;
    case CURLE_OPERATION_TIMEDOUT:
        return BASS_ERROR_TIMEOUT;
    case CURLE_OUT_OF_MEMORY:
        // libcurl also says so for an answer header over its own limit.
        return m_headersDone ? BASS_ERROR_MEM : BASS_ERROR_FILEOPEN;
    default:
        // Before the response arrived nothing was opened; later the
        // network failed under a running stream.
        return m_headersDone ? BASS_ERROR_NONET : BASS_ERROR_FILEOPEN;
    }
}

std::size_t HttpInput::headerCallback(char* data, std::size_t size, std::size_t count, void* self)
{
    return static_cast<HttpInput*>(self)->onHeaderData(data, size * count);
}

std::size_t HttpInput::writeCallback(char* data, std::size_t size, std::size_t count, void* self)
{
    return static_cast<HttpInput*>(self)->onBodyData(reinterpret_cast<const std::uint8_t*>(data), size * count);
}

std::size_t HttpInput::onHeaderData(const char* data, std::size_t size)
{
    m_stallWatch.received(std::chrono::steady_clock::now(), size);
    m_headerBytes += size;
    if (m_aborted || m_headerBytes > m_options.maxHeaderBytes) {
        m_statusError = m_aborted ? 0 : BASS_ERROR_FILEOPEN;
        return 0;
    }
    std::string line(data, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    if (line.empty()) {
        finishHeaders(line);
        return m_statusError ? 0 : size;
    }
    if (isStatusLine(line)) {
        m_headers.clear();
        m_headersDone = false;
    }
    m_headers.push_back(line);
    if (!m_reconnecting) // a reopened stream tells one line, "reconnected"
        m_listener.onHeaderLine(line);
    return size;
}

void HttpInput::finishHeaders(const std::string&)
{
    long status = 0;
    m_curl->easyGetinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
    if (status / 100 == 1)
        return;
    if (status / 100 == 3 && !headerValue(m_headers, "location").empty())
        return; // curl follows it; the next response counts
    if (status / 100 != 2) {
        m_statusError = status == 404 ? BASS_ERROR_NOTFOUND : BASS_ERROR_FILEOPEN;
        return;
    }
    m_headersDone = true;
    m_filter = IcyMetadataFilter(parseMetaint(headerValue(m_headers, "icy-metaint")));
    if (m_reconnecting) {
        m_heldMetadata.clear();
        m_resume.restart();
        m_listener.onReconnected();
    } else if (isHlsContentType(headerValue(m_headers, "content-type"))) {
        m_playlist = true; // told once the playlist's first segment is there
    } else {
        m_sniffing = true; // told with the first body bytes
    }
}

// The held response is audio after all: told as it would have been at once.
void HttpInput::playAsAudio()
{
    m_live = true;
    m_listener.onHeadersComplete(m_headers);
    std::vector<std::uint8_t> held;
    if (m_playlist) {
        held.assign(m_playlistBody.begin(), m_playlistBody.end());
        m_playlist = false;
        m_playlistBody.clear();
    }
    if (m_sniffing) {
        held.swap(m_sniffed);
        m_sniffing = false;
    }
    feedBody(held);
    if (!m_pending.empty()) {
        m_waitingForSpace = true;
        while (!m_aborted && !flushPending())
            m_curl->multiPoll(static_cast<CURLM*>(m_multi), nullptr, 0, kPausedPollMs, nullptr);
        m_waitingForSpace = false;
    }
}

// Whether the body goes on to the audio path; false while the first bytes
// are held or kept as a playlist.
bool HttpInput::sniffBody(const std::uint8_t* data, std::size_t size)
{
    if (m_playlist) {
        if (m_playlistBody.size() + size > kMaxHlsPlaylistBytes) {
            m_statusError = BASS_ERROR_FORMAT;
            return false;
        }
        m_playlistBody.append(reinterpret_cast<const char*>(data), size);
        return false;
    }
    if (!m_sniffing)
        return true;
    m_sniffed.insert(m_sniffed.end(), data, data + size);
    switch (sniffPlaylist(m_sniffed)) {
    case Sniff::NeedMore:
        return false;
    case Sniff::Playlist:
        m_sniffing = false;
        m_playlist = true;
        m_playlistBody.assign(m_sniffed.begin(), m_sniffed.end());
        m_sniffed.clear();
        return false;
    case Sniff::NotPlaylist:
        break;
    }
    m_sniffing = false;
    m_live = true;
    m_listener.onHeadersComplete(m_headers);
    std::vector<std::uint8_t> held;
    held.swap(m_sniffed);
    feedBody(held);
    return false;
}

void HttpInput::tellNothingNew()
{
    if (!std::exchange(m_toldNothingNew, true))
        m_listener.onNothingNew();
}

bool HttpInput::flushPending()
{
    std::size_t written = m_ring.write(m_pending.data(), m_pending.size());
    m_pending.erase(m_pending.begin(), m_pending.begin() + std::ptrdiff_t(written));
    return m_pending.empty();
}

// Audio of the connection; after a reconnect first past the resume matcher.
void HttpInput::takeAudio(std::span<const std::uint8_t> audio)
{
    if (!m_resume.holding()) {
        deliverAudio(audio);
        return;
    }
    const std::size_t held = m_resume.heldBytes() + audio.size();
    ResumeMatcher::Outcome outcome = m_resume.feed(audio, m_resumed);
    if (outcome == ResumeMatcher::Outcome::Holding)
        return;
    if (outcome == ResumeMatcher::Outcome::Fresh)
        m_ring.markBreak(); // the new audio follows no frame of the old
    handOnResumed(held);
}

void HttpInput::takeMetadata(const std::string& text)
{
    if (m_resume.holding())
        m_heldMetadata.emplace_back(m_resume.heldBytes(), text);
    else
        m_listener.onMetadata(text);
}

void HttpInput::handOnResumed(std::size_t held)
{
    // The matcher hands on the held bytes past those that repeated the old
    // ones; metadata among the repeat is told where the new bytes begin.
    const std::span<const std::uint8_t> resumed(m_resumed);
    const std::size_t repeated = held - resumed.size();
    std::size_t done = 0;
    for (const auto& [at, text] : m_heldMetadata) {
        const std::size_t upTo = std::clamp(at, repeated, held) - repeated;
        deliverAudio(resumed.subspan(done, upTo - done));
        done = upTo;
        m_listener.onMetadata(text);
    }
    m_heldMetadata.clear();
    deliverAudio(resumed.subspan(done));
}

void HttpInput::deliverAudio(std::span<const std::uint8_t> audio)
{
    if (audio.empty())
        return;
    m_broughtAudio = true;
    std::size_t written = m_pending.empty() ? m_ring.write(audio.data(), audio.size()) : 0;
    m_pending.insert(m_pending.end(), audio.begin() + std::ptrdiff_t(written), audio.end());
    m_resume.remember(audio);
    m_listener.onAudio(audio);
}

std::size_t HttpInput::onBodyData(const std::uint8_t* data, std::size_t size)
{
    if (m_aborted)
        return 0;
    m_stallWatch.received(std::chrono::steady_clock::now(), size);
    if (!m_headersDone)
        return size; // body of a response we do not play
    if (!flushPending()) {
        m_waitingForSpace = true;
        return CURL_WRITEFUNC_PAUSE;
    }
    if (sniffBody(data, size))
        feedBody({data, size});
    return m_statusError ? 0 : size;
}

void HttpInput::feedBody(std::span<const std::uint8_t> body)
{
    m_filter.feed(
        body, [this](std::span<const std::uint8_t> audio) { takeAudio(audio); },
        [this](const std::string& text) { takeMetadata(text); });
    if (!m_pending.empty())
        m_waitingForSpace = true;
}

} // namespace tla
