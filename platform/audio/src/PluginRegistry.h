// Loaded plug-ins. Each one names decoders it enables; the union of them
// is what the codec policy allows beyond the built-in decoders.
#pragma once

#include "HandleTable.h"

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tla {

class PluginRegistry {
public:
    ~PluginRegistry();

    // A handle, or 0 with the error code: BASS_ERROR_FILEOPEN (no such
    // file or not loadable), BASS_ERROR_FORMAT (not an engine plug-in),
    // BASS_ERROR_ALREADY (already loaded).
    std::uint32_t load(const std::string& file, int& error);
    bool unload(std::uint32_t handle);
    void unloadAll();

private:
    struct Plugin {
        void* library = nullptr;
        std::string path;
        std::vector<std::string> decoders;
        ~Plugin();
    };

    void publishDecoders();

    std::mutex m_loadMutex; // one load or unload at a time
    HandleTable<Plugin> m_plugins;
};

PluginRegistry& pluginRegistry();

// A bare file name is looked for in the current directory, then in the
// engine's folder; a name with a "/" is taken as it stands.
std::string resolvePluginPath(const std::string& file, const std::string& engineFolder);

} // namespace tla
