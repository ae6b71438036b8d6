#include "PluginRegistry.h"

#include "CodecPolicy.h"
#include "EngineSettings.h"
#include "tunelark_audio.h"
#include "tunelark_audio_plugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>

namespace tla {

namespace {

std::string canonical(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

} // namespace

std::string resolvePluginPath(const std::string& file, const std::string& folder)
{
    if (file.find('/') != std::string::npos)
        return file;
    if (access(file.c_str(), F_OK) == 0)
        return "./" + file;
    return folder + "/" + file;
}

PluginRegistry::Plugin::~Plugin()
{
    if (library)
        dlclose(library);
}

// At exit the codec policy may already be gone; only the libraries close.
PluginRegistry::~PluginRegistry() = default;

std::uint32_t PluginRegistry::load(const std::string& file, int& error)
{
    std::lock_guard lock(m_loadMutex);
    std::string path = canonical(resolvePluginPath(file, engineFolder()));
    for (const auto& plugin : m_plugins.all()) {
        if (plugin->path == path) {
            error = BASS_ERROR_ALREADY;
            return 0;
        }
    }
    auto plugin = std::make_shared<Plugin>();
    plugin->path = path;
    plugin->library = access(path.c_str(), F_OK) == 0 ? dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!plugin->library) {
        error = BASS_ERROR_FILEOPEN;
        return 0;
    }
    auto* entry = reinterpret_cast<TlaPluginInfoFunction*>(dlsym(plugin->library, TLA_PLUGIN_ENTRY));
    const TlaPluginInfo* info = entry ? entry() : nullptr;
    if (!info || info->abi != TLA_PLUGIN_ABI || !info->decoders) {
        error = BASS_ERROR_FORMAT;
        return 0;
    }
    for (const char* const* name = info->decoders; *name; ++name)
        plugin->decoders.emplace_back(*name);
    std::uint32_t handle = m_plugins.add(plugin);
    if (handle == 0) {
        error = BASS_ERROR_MEM;
        return 0;
    }
    publishDecoders();
    error = BASS_OK;
    return handle;
}

bool PluginRegistry::unload(std::uint32_t handle)
{
    std::lock_guard lock(m_loadMutex);
    if (!m_plugins.remove(handle))
        return false;
    publishDecoders();
    return true;
}

void PluginRegistry::unloadAll()
{
    std::lock_guard lock(m_loadMutex);
    m_plugins.removeAll();
    publishDecoders();
}

void PluginRegistry::publishDecoders()
{
    std::vector<std::string> names;
    for (const auto& plugin : m_plugins.all())
        names.insert(names.end(), plugin->decoders.begin(), plugin->decoders.end());
    codecPolicy().setPluginDecoders(names);
}

PluginRegistry& pluginRegistry()
{
    static PluginRegistry registry;
    return registry;
}

} // namespace tla
