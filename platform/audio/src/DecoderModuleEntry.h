// The entry point of the engine's decoder module, the shared library that
// holds everything FFmpeg decodes (Ogg Vorbis and Opus, FLAC, AAC and what
// a probe finds). The engine loads it from its own folder the first time a
// stream needs it; engine and module are built together.
#pragma once

#include "ByteSource.h"
#include "ContainerDemuxer.h"
#include "Decoder.h"

#define TLA_DECODER_MODULE_FILE "libtunelark-audio-ffmpeg.so"
#define TLA_DECODER_MODULE_ENTRY "tunelark_audio_ffmpeg_open"
#define TLA_CONTAINER_DEMUXER_ENTRY "tunelark_audio_ffmpeg_container"

extern "C" {
// Whether the engine may use the codec of that short name now.
typedef bool TlaCodecAllowed(const char* codec);
// A decoder reading from source (which outlives it) with the demuxer of
// that name ("" probes), delivering the output's rate and channels; or
// null with *error set.
typedef tla::Decoder* TlaOpenDecoder(tla::ByteSource* source, const char* demuxer, int outputRate,
                                     int outputChannels, TlaCodecAllowed* allowed, int* error);
// A demuxer of live-stream segments in that container ("mpegts" or
// "mov"), or null for another name.
typedef tla::ContainerDemuxer* TlaOpenContainerDemuxer(const char* container);
}
