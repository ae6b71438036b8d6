#pragma once
// The audio engine, loaded at run time from the installation folder. Every
// call into the engine goes through the function pointers held here, so the
// program starts (and can tell the user what is wrong) without it.

#include "tunelark_audio.h"

#include <QString>

// File names of the engine and of its AAC plug-in in the installation folder.
inline constexpr const char* kEngineFileName = "libtunelark-audio.so";
inline constexpr const char* kAacPluginFileName = "libtunelark-audio-aac.so";

class AudioLibrary {
public:
    // Opens the library and resolves every entry point. False (and nothing
    // held) when the file cannot be loaded or lacks an entry point.
    bool load(const QString& path);
    bool isLoaded() const { return handle_ != nullptr; }
    // Why the last load failed, for diagnostics.
    QString loadError() const { return loadError_; }

    // The engine's error code of the calling thread; BASS_ERROR_INIT while
    // no engine is loaded.
    int errorCode() const;

    // Frees the plug-ins and the engine once; later calls do nothing. The
    // library stays mapped: engine threads may still be returning from it.
    void release();

    decltype(&::BASS_GetVersion) BASS_GetVersion = nullptr;
    decltype(&::BASS_Init) BASS_Init = nullptr;
    decltype(&::BASS_SetConfig) BASS_SetConfig = nullptr;
    decltype(&::BASS_PluginLoad) BASS_PluginLoad = nullptr;
    decltype(&::BASS_PluginFree) BASS_PluginFree = nullptr;
    decltype(&::BASS_ErrorGetCode) BASS_ErrorGetCode = nullptr;
    decltype(&::BASS_StreamCreateURL) BASS_StreamCreateURL = nullptr;
    decltype(&::BASS_StreamFree) BASS_StreamFree = nullptr;
    decltype(&::BASS_StreamGetFilePosition) BASS_StreamGetFilePosition = nullptr;
    decltype(&::BASS_ChannelGetTags) BASS_ChannelGetTags = nullptr;
    decltype(&::BASS_ChannelSetSync) BASS_ChannelSetSync = nullptr;
    decltype(&::BASS_ChannelGetInfo) BASS_ChannelGetInfo = nullptr;
    decltype(&::BASS_ChannelSetAttributes) BASS_ChannelSetAttributes = nullptr;
    decltype(&::BASS_ChannelPlay) BASS_ChannelPlay = nullptr;
    decltype(&::BASS_ChannelStop) BASS_ChannelStop = nullptr;
    decltype(&::BASS_Free) BASS_Free = nullptr;

private:
    bool resolveAll();
    void clear();

    void* handle_ = nullptr;
    bool released_ = false;
    QString loadError_;
};

// The program's one engine.
AudioLibrary& audioLibrary();

// Shutdown: frees the plug-ins and the engine (BASS_PluginFree(0), BASS_Free).
void freeAudioLibrary();
