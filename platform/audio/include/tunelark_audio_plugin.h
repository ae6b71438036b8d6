/* Interface between the audio engine and its plug-ins (e.g. the AAC one).
 *
 * A plug-in is a shared library exporting tunelark_audio_plugin_info. The
 * engine calls it once when BASS_PluginLoad opens the library; the decoders
 * it names (FFmpeg decoder names) are usable while the plug-in stays loaded.
 */
#ifndef TUNELARK_AUDIO_PLUGIN_H
#define TUNELARK_AUDIO_PLUGIN_H

#include <stdint.h>

#if defined(__GNUC__)
#define TLA_PLUGIN_API __attribute__((visibility("default")))
#else
#define TLA_PLUGIN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

#define TLA_PLUGIN_ABI 1u
#define TLA_PLUGIN_ENTRY "tunelark_audio_plugin_info"

typedef struct {
    uint32_t abi;                 /* TLA_PLUGIN_ABI */
    const char *name;             /* shown nowhere; for diagnostics */
    const char *const *decoders;  /* NULL-ended list of decoder names it enables */
} TlaPluginInfo;

typedef const TlaPluginInfo *TlaPluginInfoFunction(void);

TLA_PLUGIN_API const TlaPluginInfo *tunelark_audio_plugin_info(void);

#ifdef __cplusplus
}
#endif

#endif
