// Which codecs the engine may use: the built-in ones plus those that
// loaded plug-ins enable (AAC only with the AAC plug-in). Codecs go by
// their short names (mp3, vorbis, aac, ...).
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace tla {

class CodecPolicy {
public:
    bool allows(const std::string& codec) const;
    // Replaces the set of codec names that plug-ins enable.
    void setPluginDecoders(const std::vector<std::string>& names);

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_pluginCodecs;
};

CodecPolicy& codecPolicy();

} // namespace tla
