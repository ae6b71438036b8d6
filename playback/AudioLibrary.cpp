#include "playback/AudioLibrary.h"

#include <dlfcn.h>

namespace {
template <typename Fn>
bool resolve(void* handle, const char* name, Fn& target)
{
    target = reinterpret_cast<Fn>(dlsym(handle, name));
    return target != nullptr;
}
} // namespace

bool AudioLibrary::load(const QString& path)
{
    if (handle_)
        return true;
    loadError_.clear();
    handle_ = dlopen(path.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        loadError_ = QString::fromLocal8Bit(dlerror());
        return false;
    }
    if (!resolveAll()) {
        loadError_ = QStringLiteral("missing entry point in ") + path;
        dlclose(handle_);
        clear();
        return false;
    }
    released_ = false;
    return true;
}

bool AudioLibrary::resolveAll()
{
    return resolve(handle_, "BASS_GetVersion", BASS_GetVersion) && resolve(handle_, "BASS_Init", BASS_Init)
        && resolve(handle_, "BASS_SetConfig", BASS_SetConfig)
        && resolve(handle_, "BASS_PluginLoad", BASS_PluginLoad)
        && resolve(handle_, "BASS_PluginFree", BASS_PluginFree)
        && resolve(handle_, "BASS_ErrorGetCode", BASS_ErrorGetCode)
        && resolve(handle_, "BASS_StreamCreateURL", BASS_StreamCreateURL)
        && resolve(handle_, "BASS_StreamFree", BASS_StreamFree)
        && resolve(handle_, "BASS_StreamGetFilePosition", BASS_StreamGetFilePosition)
        && resolve(handle_, "BASS_ChannelGetTags", BASS_ChannelGetTags)
        && resolve(handle_, "BASS_ChannelSetSync", BASS_ChannelSetSync)
        && resolve(handle_, "BASS_ChannelGetInfo", BASS_ChannelGetInfo)
        && resolve(handle_, "BASS_ChannelSetAttributes", BASS_ChannelSetAttributes)
        && resolve(handle_, "BASS_ChannelPlay", BASS_ChannelPlay)
        && resolve(handle_, "BASS_ChannelStop", BASS_ChannelStop) && resolve(handle_, "BASS_Free", BASS_Free);
}

void AudioLibrary::clear()
{
    const QString error = loadError_;
    *this = AudioLibrary();
    loadError_ = error;
}

int AudioLibrary::errorCode() const
{
    return BASS_ErrorGetCode ? BASS_ErrorGetCode() : BASS_ERROR_INIT;
}

void AudioLibrary::release()
{
    if (!handle_ || released_)
        return;
    released_ = true;
    BASS_PluginFree(0);
    BASS_Free();
}

AudioLibrary& audioLibrary()
{
    static AudioLibrary instance;
    return instance;
}

void freeAudioLibrary()
{
    audioLibrary().release();
}
