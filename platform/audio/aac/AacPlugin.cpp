// The AAC plug-in: while it is loaded the engine decodes AAC and HE-AAC
// (ADTS and MP4). The decoding itself stays in the engine's FFmpeg.
#include "tunelark_audio_plugin.h"

namespace {
const char* const kDecoders[] = {"aac", "aac_fixed", "aac_latm", nullptr};
const TlaPluginInfo kInfo = {TLA_PLUGIN_ABI, "AAC and HE-AAC", kDecoders};
} // namespace

extern "C" const TlaPluginInfo* tunelark_audio_plugin_info(void) { return &kInfo; }
