/* Tunelark audio engine: a streaming player for internet radio.
 *
 * Plain C interface, loaded by the program at run time from its
 * installation folder. Handles are 32-bit, 0 means failure; texts are
 * zero-terminated byte strings. Every failing call sets an error code for
 * the calling thread, read with BASS_ErrorGetCode.
 */
#ifndef TUNELARK_AUDIO_H
#define TUNELARK_AUDIO_H

#include <stdint.h>

#if defined(__GNUC__)
#define TLA_API __attribute__((visibility("default")))
#else
#define TLA_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t DWORD;
typedef int BOOL;
typedef DWORD HSTREAM;
typedef DWORD HCHANNEL;
typedef DWORD HSYNC;
typedef DWORD HPLUGIN;

/* Version reported by BASS_GetVersion: high word 0x0203. */
#define TLA_VERSION 0x02030000u

/* Configuration options for BASS_SetConfig. */
#define BASS_CONFIG_GVOL_STREAM_SCALE 3 /* value 10000: volume runs 0..10000 */
#define BASS_CONFIG_NET_PREBUF 15       /* 0: no pre-buffering before play */
#define BASS_CONFIG_NET_TIMEOUT 11      /* connect and stall time-out, ms (default 5000) */
#define BASS_CONFIG_NET_BUFFER 12       /* buffer length of later streams, ms (0: build setting) */
#define BASS_CONFIG_HLS_BANDWIDTH 0x10d00 /* bits/s a live-streaming variant of later streams may take (0: any) */

/* Stream flags. */
#define BASS_STREAM_STATUS 0x800000u /* pass server status lines to the download callback */

/* BASS_StreamGetFilePosition modes. */
#define BASS_FILEPOS_DECODE 0   /* bytes the decoder has taken from the download */
#define BASS_FILEPOS_DOWNLOAD 1 /* bytes downloaded so far */
#define BASS_FILEPOS_END 2      /* buffer size for an internet stream */

/* BASS_ChannelGetTags kinds. */
#define BASS_TAG_ICY 4  /* response headers: strings, each NUL-ended, then an empty one */
#define BASS_TAG_META 5 /* current in-stream metadata block */

/* BASS_ChannelSetSync kinds. */
#define BASS_SYNC_META 4 /* new metadata block; data points at it */

/* Error codes. */
#define BASS_OK 0
#define BASS_ERROR_MEM 1
#define BASS_ERROR_FILEOPEN 2   /* connect failed, HTTP error status */
#define BASS_ERROR_HANDLE 5     /* not a valid handle */
#define BASS_ERROR_INIT 8       /* BASS_Init has not been called */
#define BASS_ERROR_ALREADY 14   /* already initialised */
#define BASS_ERROR_ILLPARAM 20  /* bad argument, refused address scheme */
#define BASS_ERROR_DEVICE 23    /* no such output device */
#define BASS_ERROR_NONET 32     /* network failure during the transfer */
#define BASS_ERROR_NOTAVAIL 37  /* requested data is not there */
#define BASS_ERROR_TIMEOUT 40   /* connect or stall time-out */
#define BASS_ERROR_FORMAT 41    /* unsupported format */
#define BASS_ERROR_NOTFOUND 44  /* HTTP 404 */
#define BASS_ERROR_UNKNOWN -1

/* Channel type codes reported in BASS_CHANNELINFO.ctype. */
#define BASS_CTYPE_STREAM_OGG 0x10002
#define BASS_CTYPE_STREAM_MP1 0x10003
#define BASS_CTYPE_STREAM_MP2 0x10004
#define BASS_CTYPE_STREAM_MP3 0x10005
#define BASS_CTYPE_STREAM_FLAC 0x10900
#define BASS_CTYPE_STREAM_AAC 0x10b00
#define BASS_CTYPE_STREAM_MP4 0x10b01

typedef struct {
    DWORD freq;
    DWORD chans;
    DWORD flags;
    DWORD ctype;
    DWORD origres;
} BASS_CHANNELINFO;

/* length > 0: stream bytes; length 0 with a buffer: a NUL-ended status line;
 * buffer NULL: the download has ended. Runs on an engine thread. */
typedef void DOWNLOADPROC(const void *buffer, DWORD length, void *user);
/* data points at the new metadata string for BASS_SYNC_META. Runs on an engine thread. */
typedef void SYNCPROC(HSYNC handle, DWORD channel, uintptr_t data, void *user);

TLA_API DWORD BASS_GetVersion(void);
TLA_API BOOL BASS_Init(int device, DWORD freq, DWORD flags, void *win, const void *clsid);
TLA_API BOOL BASS_SetConfig(DWORD option, DWORD value);
TLA_API HPLUGIN BASS_PluginLoad(const char *file, DWORD flags);
TLA_API BOOL BASS_PluginFree(HPLUGIN handle);
TLA_API int BASS_ErrorGetCode(void);
TLA_API HSTREAM BASS_StreamCreateURL(const char *url, DWORD offset, DWORD flags, DOWNLOADPROC *proc, void *user);
TLA_API BOOL BASS_StreamFree(HSTREAM handle);
TLA_API DWORD BASS_StreamGetFilePosition(HSTREAM handle, DWORD mode);
TLA_API const char *BASS_ChannelGetTags(DWORD handle, DWORD tags);
TLA_API HSYNC BASS_ChannelSetSync(DWORD handle, DWORD type, uint64_t param, SYNCPROC *proc, void *user);
TLA_API BOOL BASS_ChannelGetInfo(DWORD handle, BASS_CHANNELINFO *info);
TLA_API BOOL BASS_ChannelSetAttributes(DWORD handle, int freq, int volume, int pan);
TLA_API BOOL BASS_ChannelPlay(DWORD handle, BOOL restart);
TLA_API BOOL BASS_ChannelStop(DWORD handle);
TLA_API BOOL BASS_Free(void);

#ifdef __cplusplus
}
#endif

#endif
