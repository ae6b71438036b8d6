// A small program that plays through the engine beside it (its run path is
// its own folder), for the tests of an installation folder: which formats
// open there, and which libraries a process that played them has mapped.
//   audio_engine_player [--plugin FILE] URL...
// First "curl-mapped 0" or "curl-mapped 1": whether the set-up mapped
// libcurl. For each URL one line "URL CODE CTYPE OPENED DECODED": the error
// code of the open (0 when it opened), the channel type, and the bytes the
// decoder had taken when the open returned and after the opened stream
// played a second. Then "ffmpeg-mapped 0|1" and
// "curl-mapped 0|1" again.
#include "tunelark_audio.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>

namespace {

bool mapped(std::initializer_list<const char*> names)
{
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* name : names)
            if (line.find(name) != std::string::npos)
                return true;
    return false;
}

bool ffmpegMapped()
{
    return mapped({"libavcodec", "libavformat", "libswresample", "libavutil", "tunelark-audio-ffmpeg"});
}

bool curlMapped() { return mapped({"libcurl"}); }

} // namespace

int main(int argc, char** argv)
{
    if (!BASS_Init(0, 44100, 0, nullptr, nullptr)) // device 0: no sound
        return 1;
    std::printf("curl-mapped %d\n", curlMapped() ? 1 : 0);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc) {
            BASS_PluginLoad(argv[++i], 0);
            continue;
        }
        const HSTREAM stream = BASS_StreamCreateURL(argv[i], 0, 0, nullptr, nullptr);
        const int code = stream ? 0 : BASS_ErrorGetCode();
        BASS_CHANNELINFO info{};
        DWORD opened = 0, decoded = 0;
        if (stream) {
            opened = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
            BASS_ChannelGetInfo(stream, &info);
            BASS_ChannelPlay(stream, 0);
            std::this_thread::sleep_for(std::chrono::seconds(1));
            decoded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
            BASS_StreamFree(stream);
        }
        std::printf("%s %d %x %u %u\n", argv[i], code, unsigned(info.ctype), unsigned(opened), unsigned(decoded));
    }
    std::printf("ffmpeg-mapped %d\n", ffmpegMapped() ? 1 : 0);
    std::printf("curl-mapped %d\n", curlMapped() ? 1 : 0);
    BASS_Free();
    return 0;
}
