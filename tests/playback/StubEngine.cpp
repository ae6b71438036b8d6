/* A stand-in engine for the start-up tests: reports the version it was built
 * with, fails BASS_Init when built so, and logs every set-up call to the file
 * named by STUB_ENGINE_LOG. BASS_ErrorGetCode returns STUB_ENGINE_ERROR. */
#include "tunelark_audio.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#ifndef STUB_VERSION
#define STUB_VERSION 0x02030000u
#endif
#ifndef STUB_INIT_OK
#define STUB_INIT_OK 1
#endif

namespace {
void logCall(const std::string& line)
{
    const char* path = std::getenv("STUB_ENGINE_LOG");
    if (!path)
        return;
    if (std::FILE* file = std::fopen(path, "a")) {
        std::fputs((line + "\n").c_str(), file);
        std::fclose(file);
    }
}

std::string numbers(long a, long b = 0)
{
    return " " + std::to_string(a) + " " + std::to_string(b);
}
} // namespace

extern "C" {

DWORD BASS_GetVersion(void) { return STUB_VERSION; }

BOOL BASS_Init(int device, DWORD freq, DWORD flags, void *win, const void *clsid)
{
    (void)win;
    (void)clsid;
    logCall("Init" + numbers(device, long(freq)));
    logCall("InitFlags" + numbers(long(flags)));
    return STUB_INIT_OK;
}

BOOL BASS_SetConfig(DWORD option, DWORD value)
{
    logCall("SetConfig" + numbers(long(option), long(value)));
    return 1;
}

HPLUGIN BASS_PluginLoad(const char *file, DWORD flags)
{
    char cwd[4096];
    if (!getcwd(cwd, sizeof cwd))
        cwd[0] = '\0';
    logCall(std::string("PluginLoad ") + file + numbers(long(flags)));
    logCall(std::string("PluginLoadCwd ") + cwd);
    return 1;
}

BOOL BASS_PluginFree(HPLUGIN handle)
{
    logCall("PluginFree" + numbers(long(handle)));
    return 1;
}

int BASS_ErrorGetCode(void)
{
    const char* code = std::getenv("STUB_ENGINE_ERROR");
    return code ? std::atoi(code) : 0;
}

BOOL BASS_Free(void)
{
    logCall("Free");
    return 1;
}

/* Stream calls are not used at start-up; they fail like a stream that cannot open. */
HSTREAM BASS_StreamCreateURL(const char *url, DWORD offset, DWORD flags, DOWNLOADPROC *proc, void *user)
{
    static_cast<void>(url), static_cast<void>(offset), static_cast<void>(flags), static_cast<void>(proc), static_cast<void>(user);
    return 0;
}
BOOL BASS_StreamFree(HSTREAM handle) { return handle != 0; }
DWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode)
{
    (void)handle, (void)mode;
    return 0xFFFFFFFFu;
}
const char *BASS_ChannelGetTags(DWORD handle, DWORD tags)
{
    (void)handle, (void)tags;
    return nullptr;
}
HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, uint64_t param, SYNCPROC *proc, void *user)
{
    (void)handle, (void)type, (void)param, (void)proc, (void)user;
    return 0;
}
BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO *info)
{
    (void)handle, (void)info;
    return 0;
}
BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan)
{
    (void)handle, (void)freq, (void)volume, (void)pan;
    return 0;
}
BOOL BASS_ChannelPlay(DWORD handle, BOOL restart)
{
    (void)handle, (void)restart;
    return 0;
}
BOOL BASS_ChannelStop(DWORD handle)
{
    (void)handle;
    return 0;
}
} // extern "C"
