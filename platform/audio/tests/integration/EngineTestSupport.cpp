#include "EngineTestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace tlt {

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return condition();
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

struct GrowthWatch::State {
    std::mutex mutex;
    bool stop = false;
    std::chrono::milliseconds longest{0};
    std::thread thread;
};

GrowthWatch::GrowthWatch(std::function<long()> size) : m_state(std::make_unique<State>())
{
    m_state->thread = std::thread([state = m_state.get(), size = std::move(size)] {
        long last = size();
        bool grown = false;
        auto since = std::chrono::steady_clock::now();
        while (true) {
            std::this_thread::sleep_for(5ms);
            const long now = size();
            const auto at = std::chrono::steady_clock::now();
            std::lock_guard lock(state->mutex);
            if (state->stop)
                return;
            if (now != last) {
                if (grown)
                    state->longest = std::max(state->longest, std::chrono::duration_cast<std::chrono::milliseconds>(at - since));
                grown = true;
                last = now;
                since = at;
            }
        }
    });
}

GrowthWatch::~GrowthWatch()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->stop = true;
    }
    m_state->thread.join();
}

std::chrono::milliseconds GrowthWatch::longestStill()
{
    std::lock_guard lock(m_state->mutex);
    return m_state->longest;
}

std::string environmentOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

std::string pluginPath()
{
    return environmentOr("TUNELARK_AUDIO_PLUGIN", TUNELARK_AUDIO_PLUGIN);
}

TemporaryFolder::TemporaryFolder()
{
    std::string pattern = std::filesystem::temp_directory_path().string() + "/tunelark-audio-XXXXXX";
    if (char* made = mkdtemp(pattern.data()))
        m_path = made;
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!m_path.empty())
        std::filesystem::remove_all(m_path, ignored);
}

EngineSession::EngineSession(int netBufferMs, int reconnectTries)
{
    setenv("TUNELARK_AUDIO_OUTPUT", ("wav:" + wavPath()).c_str(), 1);
    setenv("TUNELARK_RECONNECT", std::to_string(reconnectTries).c_str(), 1);
    if (netBufferMs > 0)
        setenv("TUNELARK_NETBUFFER", std::to_string(netBufferMs).c_str(), 1);
    else
        unsetenv("TUNELARK_NETBUFFER");
    m_initialised = BASS_Init(-1, 44100, 0, nullptr, nullptr) != 0;
    if (m_initialised) {
        BASS_SetConfig(BASS_CONFIG_GVOL_STREAM_SCALE, 10000);
        BASS_SetConfig(BASS_CONFIG_NET_PREBUF, 0);
    }
}

EngineSession::~EngineSession()
{
    free();
}

void EngineSession::free()
{
    if (m_initialised) {
        BASS_PluginFree(0);
        BASS_Free();
        m_initialised = false;
    }
}

long EngineSession::wavBytes() const
{
    struct stat info {};
    return stat(wavPath().c_str(), &info) == 0 ? long(info.st_size) : -1;
}

void StreamCapture::download(const void* buffer, DWORD length, void* user)
{
    auto* self = static_cast<StreamCapture*>(user);
    std::lock_guard lock(self->m_mutex);
    if (!buffer)
        self->m_ended = true;
    else if (length == 0)
        self->m_statusLines.emplace_back(static_cast<const char*>(buffer));
    else
        self->m_bytes.insert(self->m_bytes.end(), static_cast<const unsigned char*>(buffer),
                             static_cast<const unsigned char*>(buffer) + length);
}

void StreamCapture::meta(HSYNC, DWORD, uintptr_t data, void* user)
{
    auto* self = static_cast<StreamCapture*>(user);
    const std::string title = data ? streamTitle(reinterpret_cast<const char*>(data)) : std::string();
    std::lock_guard lock(self->m_mutex);
    self->m_titlesAt.emplace_back(self->m_bytes.size(), title);
    if (self->m_titles.empty() || self->m_titles.back() != title)
        self->m_titles.push_back(title);
}

std::vector<std::pair<std::size_t, std::string>> StreamCapture::titlesAt() const
{
    std::lock_guard lock(m_mutex);
    return m_titlesAt;
}

std::vector<unsigned char> StreamCapture::bytes() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes;
}

std::vector<std::string> StreamCapture::statusLines() const
{
    std::lock_guard lock(m_mutex);
    return m_statusLines;
}

std::vector<std::string> StreamCapture::titles() const
{
    std::lock_guard lock(m_mutex);
    return m_titles;
}

bool StreamCapture::ended() const
{
    std::lock_guard lock(m_mutex);
    return m_ended;
}

std::size_t StreamCapture::byteCount() const
{
    std::lock_guard lock(m_mutex);
    return m_bytes.size();
}

HSTREAM openStream(const std::string& url, StreamCapture& capture)
{
    const HSTREAM stream = BASS_StreamCreateURL(url.c_str(), 0, BASS_STREAM_STATUS, &StreamCapture::download, &capture);
    if (stream)
        BASS_ChannelSetSync(stream, BASS_SYNC_META, 0, &StreamCapture::meta, &capture);
    return stream;
}

std::vector<std::string> tagList(const char* tags)
{
    std::vector<std::string> entries;
    for (const char* entry = tags; entry && *entry; entry += std::strlen(entry) + 1)
        entries.emplace_back(entry);
    return entries;
}

std::string streamTitle(const std::string& metadata)
{
    const std::string start = "StreamTitle='";
    const std::size_t at = metadata.find(start);
    if (at == std::string::npos)
        return metadata;
    const std::size_t from = at + start.size();
    const std::size_t end = metadata.find("';", from);
    return metadata.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

namespace {
std::uint32_t le32(const unsigned char* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
}
std::uint16_t le16(const unsigned char* p)
{
    return std::uint16_t(p[0] | (p[1] << 8));
}
} // namespace

bool readWav(const std::string& path, WavFile& wav)
{
    const std::vector<unsigned char> file = readFile(path);
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 || std::memcmp(file.data() + 8, "WAVE", 4) != 0)
        return false;
    std::size_t at = 12;
    bool haveFormat = false;
    while (at + 8 <= file.size()) {
        const unsigned char* chunk = file.data() + at;
        const std::uint32_t size = le32(chunk + 4);
        if (std::memcmp(chunk, "fmt ", 4) == 0 && at + 8 + 16 <= file.size()) {
            wav.channels = le16(chunk + 10);
            wav.sampleRate = int(le32(chunk + 12));
            wav.bitsPerSample = le16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            wav.headerDataBytes = size;
            const std::size_t available = file.size() - (at + 8);
            wav.samples.resize(available / 2);
            std::memcpy(wav.samples.data(), chunk + 8, wav.samples.size() * 2);
            return haveFormat && wav.bitsPerSample == 16;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

double zeroCrossingFrequency(const WavFile& wav, std::size_t from, std::size_t count)
{
    const std::size_t frames = wav.samples.size() / std::max(wav.channels, 1);
    const std::size_t end = std::min(frames, from + count);
    std::size_t first = 0, last = 0, crossings = 0;
    for (std::size_t i = from + 1; i < end; ++i) {
        const int previous = wav.samples[(i - 1) * wav.channels];
        const int current = wav.samples[i * wav.channels];
        if (previous < 0 && current >= 0) {
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return double(crossings - 1) * wav.sampleRate / double(last - first);
}

double tonePower(const WavFile& wav, double frequency, std::size_t from, std::size_t count)
{
    const std::size_t frames = wav.samples.size() / std::max(wav.channels, 1);
    const std::size_t end = std::min(frames, from + count);
    const double coefficient = 2 * std::cos(2 * M_PI * frequency / wav.sampleRate);
    double s1 = 0, s2 = 0, energy = 0;
    for (std::size_t i = from; i < end; ++i) {
        const double x = wav.samples[i * wav.channels] / 32768.0;
        const double s0 = x + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
        energy += x * x;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    const double n = double(end > from ? end - from : 1);
    return energy > 0 ? power / (energy * n / 2) : 0; // 1.0 for a pure tone on a bin
}

int runProgram(const std::vector<std::string>& arguments, std::string* output)
{
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    int fromChild[2] = {-1, -1};
    if (output && pipe(fromChild) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
        posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
        posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    }
    pid_t pid = 0;
    const bool spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    if (output) {
        close(fromChild[1]);
        char buffer[4096];
        for (ssize_t got; spawned && (got = read(fromChild[0], buffer, sizeof buffer)) > 0;)
            output->append(buffer, std::size_t(got));
        close(fromChild[0]);
    }
    int status = 0;
    if (!spawned || waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

FaultServer::FaultServer()
{
    start(environmentOr("TUNELARK_FAULT_SERVER", TUNELARK_FAULT_SERVER), {});
}

FaultServer::FaultServer(const std::string& script, const std::vector<std::string>& arguments)
{
    start(script, arguments);
}

void FaultServer::start(const std::string& script, const std::vector<std::string>& arguments)
{
    int toChild[2], fromChild[2];
    if (script.empty() || pipe(toChild) != 0)
        return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    posix_spawn_file_actions_addclose(&actions, toChild[1]);
    posix_spawn_file_actions_addclose(&actions, fromChild[0]);
    std::string python = "python3";
    std::vector<char*> argv = {python.data(), const_cast<char*>(script.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const bool spawned = posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    close(fromChild[1]);
    m_stdin = toChild[1];
    if (!spawned) {
        m_pid = -1;
        close(fromChild[0]);
        return;
    }
    // One JSON line: {"port": P, "mp3": "PATH"} (the fault server) or {"port": P}.
    std::string line;
    char c = 0;
    while (read(fromChild[0], &c, 1) == 1 && c != '\n')
        line += c;
    close(fromChild[0]);
    const std::size_t port = line.find("\"port\": ");
    const std::size_t mp3 = line.find("\"mp3\": \"");
    if (port != std::string::npos)
        m_port = std::atoi(line.c_str() + port + 8);
    if (mp3 != std::string::npos) {
        const std::size_t from = mp3 + 8;
        m_tonePath = line.substr(from, line.find('"', from) - from);
    }
}

FaultServer::~FaultServer()
{
    if (m_stdin >= 0)
        close(m_stdin); // the server ends when its input closes
    if (m_pid > 0) {
        if (!waitFor([this] { return waitpid(m_pid, nullptr, WNOHANG) == m_pid; }, 5s)) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
}

std::string FaultServer::url(const std::string& pathAndQuery) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + pathAndQuery;
}

namespace {
std::string icecastState()
{
    return environmentOr("TUNELARK_ICECAST_STATE", TUNELARK_ICECAST_STATE);
}

int icecastPort()
{
    const std::vector<unsigned char> json = readFile(icecastState() + "/server.json");
    const std::string text(json.begin(), json.end());
    const std::size_t at = text.find("\"port\": ");
    return at == std::string::npos ? 0 : std::atoi(text.c_str() + at + 8);
}
} // namespace

bool Icecast::available()
{
    return !icecastState().empty() && icecastPort() > 0;
}

std::string Icecast::url(const std::string& mount)
{
    return "http://127.0.0.1:" + std::to_string(icecastPort()) + mount;
}

bool Icecast::setTitle(const std::string& mount, const std::string& song)
{
    return runProgram({"python3", environmentOr("TUNELARK_ICECAST_FIXTURE", TUNELARK_ICECAST_FIXTURE), "title", icecastState(), mount, song}) == 0;
}

bool Icecast::restartSource(const std::string& kind)
{
    return runProgram({"python3", environmentOr("TUNELARK_ICECAST_FIXTURE", TUNELARK_ICECAST_FIXTURE), "restart-source", icecastState(), kind}) == 0;
}

} // namespace tlt
