// The decoder module, loaded on first use from the engine's own folder
// (never from the working directory) and kept until the process ends, so
// that a process that only plays MP3 never maps FFmpeg.
#pragma once

#include "AudioFormat.h"
#include "ByteSource.h"
#include "ContainerDemuxer.h"
#include "Decoder.h"

#include <memory>
#include <string>

namespace tla {

// A decoder of the module for source with that demuxer ("" probes), or
// null with error set: BASS_ERROR_FORMAT also when the module is missing.
std::unique_ptr<Decoder> openModuleDecoder(ByteSource& source, const std::string& demuxer, AudioFormat output,
                                           int& error);

// The module's demuxer of segments in that container ("mpegts", "mov"), or
// null when the module is missing.
std::unique_ptr<ContainerDemuxer> openModuleContainerDemuxer(const std::string& container);

// The module's file: beside the engine library.
std::string decoderModulePath();
// For the unit tests, whose engine is linked into the test program: the
// folder the module is loaded from. Before the first load only.
void setDecoderModuleFolder(const std::string& folder);

} // namespace tla
