#include "DecoderModule.h"

#include "CodecPolicy.h"
#include "DecoderModuleEntry.h"
#include "EngineSettings.h"
#include "tunelark_audio.h"

#include <dlfcn.h>

#include <mutex>

namespace tla {

namespace {

std::string& moduleFolder()
{
    static std::string folder;
    return folder;
}

bool codecAllowed(const char* codec) { return codec && codecPolicy().allows(codec); }

TlaOpenDecoder* moduleEntry()
{
    static std::once_flag once;
    static TlaOpenDecoder* entry = nullptr;
    std::call_once(once, [] {
        // Never closed: decoders of it may live until the process ends.
        void* library = dlopen(decoderModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library)
            entry = reinterpret_cast<TlaOpenDecoder*>(dlsym(library, TLA_DECODER_MODULE_ENTRY));
    });
    return entry;
}

} // namespace

std::string decoderModulePath()
{
    return (moduleFolder().empty() ? engineFolder() : moduleFolder()) + "/" TLA_DECODER_MODULE_FILE;
}

void setDecoderModuleFolder(const std::string& folder) { moduleFolder() = folder; }

std::unique_ptr<Decoder> openModuleDecoder(ByteSource& source, const std::string& demuxer, AudioFormat output,
                                           int& error)
{
    TlaOpenDecoder* entry = moduleEntry();
    if (!entry) {
        error = BASS_ERROR_FORMAT;
        return nullptr;
    }
    error = BASS_OK;
    std::unique_ptr<Decoder> decoder(entry(&source, demuxer.c_str(), output.sampleRate, output.channels,
                                           &codecAllowed, &error));
    if (!decoder && error == BASS_OK)
        error = BASS_ERROR_FORMAT;
    return decoder;
}

} // namespace tla
