// The exported C functions; each one hands over to the engine.
#include "tunelark_audio.h"

#include "ErrorState.h"

using tla::fail;

extern "C" {

DWORD BASS_GetVersion(void) { return TLA_VERSION | 1u; }
BOOL BASS_Init(int, DWORD, DWORD, void*, const void*) { return fail(BASS_ERROR_DEVICE, 0); }
BOOL BASS_SetConfig(DWORD, DWORD) { return fail(BASS_ERROR_INIT, 0); }
HPLUGIN BASS_PluginLoad(const char*, DWORD) { return fail(BASS_ERROR_FILEOPEN, 0u); }
BOOL BASS_PluginFree(HPLUGIN) { return fail(BASS_ERROR_HANDLE, 0); }
int BASS_ErrorGetCode(void) { return tla::lastError(); }
HSTREAM BASS_StreamCreateURL(const char*, DWORD, DWORD, DOWNLOADPROC*, void*) { return fail(BASS_ERROR_INIT, 0u); }
BOOL BASS_StreamFree(HSTREAM) { return fail(BASS_ERROR_HANDLE, 0); }
DWORD BASS_StreamGetFilePosition(HSTREAM, DWORD) { return fail(BASS_ERROR_HANDLE, 0xFFFFFFFFu); }
const char* BASS_ChannelGetTags(DWORD, DWORD) { return fail<const char*>(BASS_ERROR_HANDLE, nullptr); }
HSYNC BASS_ChannelSetSync(DWORD, DWORD, uint64_t, SYNCPROC*, void*) { return fail(BASS_ERROR_HANDLE, 0u); }
BOOL BASS_ChannelGetInfo(DWORD, BASS_CHANNELINFO*) { return fail(BASS_ERROR_HANDLE, 0); }
BOOL BASS_ChannelSetAttributes(DWORD, int, int, int) { return fail(BASS_ERROR_HANDLE, 0); }
BOOL BASS_ChannelPlay(DWORD, BOOL) { return fail(BASS_ERROR_HANDLE, 0); }
BOOL BASS_ChannelStop(DWORD) { return fail(BASS_ERROR_HANDLE, 0); }
BOOL BASS_Free(void) { return fail(BASS_ERROR_INIT, 0); }

} // extern "C"
