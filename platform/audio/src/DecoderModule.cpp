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

struct ModuleEntries {
    TlaOpenDecoder* decoder = nullptr;
    TlaOpenContainerDemuxer* containerDemuxer = nullptr;
};

const ModuleEntries& moduleEntries()
{
    static std::once_flag once;
    static ModuleEntries entries;
    std::call_once(once, [] {
        // Never closed: decoders of it may live until the process ends.
        void* library = dlopen(decoderModulePath().c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!library)
            return;
        entries.decoder = reinterpret_cast<TlaOpenDecoder*>(dlsym(library, TLA_DECODER_MODULE_ENTRY));
        entries.containerDemuxer =
            reinterpret_cast<TlaOpenContainerDemuxer*>(dlsym(library, TLA_CONTAINER_DEMUXER_ENTRY));
    });
    return entries;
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
    TlaOpenDecoder* entry = moduleEntries().decoder;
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

std::unique_ptr<ContainerDemuxer> openModuleContainerDemuxer(const std::string& container)
{
    TlaOpenContainerDemuxer* entry = moduleEntries().containerDemuxer;
    return std::unique_ptr<ContainerDemuxer>(entry ? entry(container.c_str()) : nullptr);
}

} // namespace tla
