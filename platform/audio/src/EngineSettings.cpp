#include "EngineSettings.h"

#include <dlfcn.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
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
    std::ifstream file(folder + "/site.cfg", std::ios::binary);
    if (file) {
        std::ostringstream text;
        text << file.rdbuf();
        applySiteConfigText(settings, text.str());
    }
    if (const char* value = std::getenv("TUNELARK_NETBUFFER"))
        applySetting(settings, "netbuffer", trimmed(value));
    if (const char* value = std::getenv("TUNELARK_AUDIO_OUTPUT"))
        applySetting(settings, "audio_output", trimmed(value));
    if (const char* value = std::getenv("TUNELARK_RECONNECT"))
        applySetting(settings, "reconnect", trimmed(value));
    return settings;
}

} // namespace tla
