// A stand-in engine that reports version 2.4 and refuses everything else,
// for the tests of the start-up checks.
#include "tunelark_audio.h"

namespace {
thread_local int t_error = 0;
template <typename T>
T refuse(T value)
{
    t_error = BASS_ERROR_INIT;
    return value;
}
} // namespace

extern "C" {

DWORD BASS_GetVersion(void) { return 0x02040000u; }
BOOL BASS_Init(int, DWORD, DWORD, void*, const void*) { return refuse(0); }
BOOL BASS_SetConfig(DWORD, DWORD) { return refuse(0); }
HPLUGIN BASS_PluginLoad(const char*, DWORD) { return refuse(0u); }
BOOL BASS_PluginFree(HPLUGIN) { return refuse(0); }
int BASS_ErrorGetCode(void) { return t_error; }
HSTREAM BASS_StreamCreateURL(const char*, DWORD, DWORD, DOWNLOADPROC*, void*) { return refuse(0u); }
BOOL BASS_StreamFree(HSTREAM) { return refuse(0); }
DWORD BASS_StreamGetFilePosition(HSTREAM, DWORD) { return refuse(0xFFFFFFFFu); }
const char* BASS_ChannelGetTags(DWORD, DWORD) { return refuse<const char*>(nullptr); }
HSYNC BASS_ChannelSetSync(DWORD, DWORD, uint64_t, SYNCPROC*, void*) { return refuse(0u); }
BOOL BASS_ChannelGetInfo(DWORD, BASS_CHANNELINFO*) { return refuse(0); }
BOOL BASS_ChannelSetAttributes(DWORD, int, int, int) { return refuse(0); }
BOOL BASS_ChannelPlay(DWORD, BOOL) { return refuse(0); }
BOOL BASS_ChannelStop(DWORD) { return refuse(0); }
BOOL BASS_Free(void) { return refuse(0); }

} // extern "C"
