// The engine's build settings, read from site.cfg in the engine's own
// folder; the environment variables TUNELARK_NETBUFFER,
// TUNELARK_AUDIO_OUTPUT and TUNELARK_RECONNECT override them for one
// process (tests).
#pragma once

#include <string>

namespace tla {

// Chosen by measuring start time against dropouts with an Icecast burst.
inline constexpr int kDefaultNetBufferMs = 2000;
inline constexpr int kDefaultReconnectTries = 5;

struct EngineSettings {
    int netBufferMs = kDefaultNetBufferMs;
    std::string audioOutput = "auto"; // auto, pulse, alsa, null or wav:<path>
    int reconnectTries = kDefaultReconnectTries; // within 30 s; 0: off
};

// Folder of the loaded engine library, without a trailing "/".
std::string engineFolder();

// Reads <folder>/site.cfg (missing keys keep their defaults), then the
// environment.
EngineSettings loadEngineSettings(const std::string& folder);
// Applies one key=value text (for tests and the loader above).
void applySiteConfigText(EngineSettings& settings, const std::string& text);

} // namespace tla
