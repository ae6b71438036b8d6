// The exported C functions; each one hands over to the engine.
#include "tunelark_audio.h"

#include "Engine.h"
#include "ErrorState.h"
#include "PluginRegistry.h"

#include <cstdint>

using tla::engine;
using tla::fail;

namespace {

constexpr DWORD kBuild = 1;
constexpr DWORD kNoPosition = 0xFFFFFFFFu;

BOOL ok()
{
    tla::setError(BASS_OK);
    return 1;
}

DWORD clampedPosition(std::uint64_t bytes) { return bytes >= kNoPosition ? kNoPosition - 1 : DWORD(bytes); }

} // namespace

extern "C" {

DWORD BASS_GetVersion(void) { return TLA_VERSION | kBuild; }

BOOL BASS_Init(int device, DWORD freq, DWORD, void*, const void*) { return engine().init(device, freq); }

BOOL BASS_SetConfig(DWORD option, DWORD value) { return engine().setConfig(option, value); }

HPLUGIN BASS_PluginLoad(const char* file, DWORD)
{
    if (!file || !*file)
        return fail(BASS_ERROR_ILLPARAM, 0u);
    int error = BASS_OK;
    HPLUGIN handle = tla::pluginRegistry().load(file, error);
    tla::setError(error);
    return handle;
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    if (handle == 0) {
        tla::pluginRegistry().unloadAll();
        return ok();
    }
    return tla::pluginRegistry().unload(handle) ? ok() : fail(BASS_ERROR_HANDLE, 0);
}

int BASS_ErrorGetCode(void) { return tla::lastError(); }

HSTREAM BASS_StreamCreateURL(const char* url, DWORD, DWORD flags, DOWNLOADPROC* proc, void* user)
{
    return engine().createStream(url, flags, proc, user);
}

BOOL BASS_StreamFree(HSTREAM handle) { return engine().freeStream(handle); }

DWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return kNoPosition;
    switch (mode) {
    case BASS_FILEPOS_DECODE:
        ok();
        return clampedPosition(stream->decodedBytes());
    case BASS_FILEPOS_DOWNLOAD:
        ok();
        return clampedPosition(stream->downloadedBytes());
    case BASS_FILEPOS_END: {
        if (!stream->downloadEnded()) {
            ok();
            return clampedPosition(stream->bufferBytes());
        }
        // The download is over: what is left in the buffer is all there
        // will be, so it counts as a full buffer; an empty one as none.
        std::uint64_t left = stream->downloadedBytes() - stream->decodedBytes();
        if (left == 0)
            return fail(BASS_ERROR_NOTAVAIL, kNoPosition);
        ok();
        return clampedPosition(left);
    }
    default:
        return fail(BASS_ERROR_ILLPARAM, kNoPosition);
    }
}

const char* BASS_ChannelGetTags(DWORD handle, DWORD tags)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return nullptr;
    const char* found = tags == BASS_TAG_ICY ? stream->responseHeaders()
                      : tags == BASS_TAG_META ? stream->currentMetadata()
                                              : nullptr;
    if (!found)
        return fail<const char*>(BASS_ERROR_NOTAVAIL, nullptr);
    ok();
    return found;
}

HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, uint64_t, SYNCPROC* proc, void* user)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return 0;
    if (type != BASS_SYNC_META || !proc)
        return fail(BASS_ERROR_ILLPARAM, 0u);
    ok();
    return stream->addMetadataSync(proc, user);
}

BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO* info)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return 0;
    if (!info)
        return fail(BASS_ERROR_ILLPARAM, 0);
    *info = stream->info();
    return ok();
}

BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return 0;
    if ((pan != -101 && (pan < -100 || pan > 100)) || freq < -1)
        return fail(BASS_ERROR_ILLPARAM, 0);
    if (volume >= 0)
        stream->setVolume(engine().gainOf(volume));
    if (pan != -101)
        stream->setPan(float(pan) / 100.0f);
    // The playback rate is the output's; a frequency is accepted and kept as it is.
    return ok();
}

BOOL BASS_ChannelPlay(DWORD handle, BOOL)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return 0;
    stream->play();
    return ok();
}

BOOL BASS_ChannelStop(DWORD handle)
{
    auto stream = engine().stream(handle);
    if (!stream)
        return 0;
    stream->stop();
    return ok();
}

BOOL BASS_Free(void) { return engine().free(); }

} // extern "C"
