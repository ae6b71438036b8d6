#include "EngineSettings.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cerrno>
#include <sstream>

namespace tla {

namespace {

constexpr int kMinNetBufferMs = 200;
constexpr int kMaxNetBufferMs = 60000;

std::string trimmed(std::string text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

void applyNetBuffer(EngineSettings& settings, const std::string& value)
{
    int ms = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), ms);
    if (error == std::errc() && end == value.data() + value.size())
        settings.netBufferMs = std::clamp(ms, kMinNetBufferMs, kMaxNetBufferMs);
}

constexpr int kMaxReconnectTries = 100;
// As the program's own reader of site.cfg: a few lines of settings.
constexpr off_t kMaxSiteConfigBytes = 1024 * 1024;

// The whole file when it is a regular file of sane size. Opened without
// blocking: a FIFO or a device in its place is passed over at once.
bool readSiteConfig(const std::string& path, std::string* text)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxSiteConfigBytes;
    char buffer[16 * 1024];
    while (ok) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        text->append(buffer, std::size_t(n));
        ok = off_t(text->size()) <= kMaxSiteConfigBytes;
    }
    ::close(fd);
    return ok;
}

void applyReconnect(EngineSettings& settings, const std::string& value)
{
    int tries = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tries);
    if (error == std::errc() && end == value.data() + value.size())
        settings.reconnectTries = std::clamp(tries, 0, kMaxReconnectTries);
}

void applySetting(EngineSettings& settings, const std::string& key, const std::string& value)
{
    if (key == "netbuffer")
        applyNetBuffer(settings, value);
    else if (key == "reconnect")
        applyReconnect(settings, value);
    else if (key == "audio_output" && !value.empty())
        settings.audioOutput = value;
}

} // namespace

std::string engineFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&engineFolder), &info) == 0 || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

void applySiteConfigText(EngineSettings& settings, const std::string& text)
{
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        applySetting(settings, trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1)));
    }
}

EngineSettings loadEngineSettings(const std::string& folder)
{
    EngineSettings settings;
    if (std::string text; readSiteConfig(folder + "/site.cfg", &text))
        applySiteConfigText(settings, text);
    if (const char* value = std::getenv("TUNELARK_NETBUFFER"))
        applySetting(settings, "netbuffer", trimmed(value));
    if (const char* value = std::getenv("TUNELARK_AUDIO_OUTPUT"))
        applySetting(settings, "audio_output", trimmed(value));
    if (const char* value = std::getenv("TUNELARK_RECONNECT"))
        applySetting(settings, "reconnect", trimmed(value));
    return settings;
}

} // namespace tla
