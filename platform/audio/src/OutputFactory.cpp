#include "OutputFactory.h"

#include "AlsaOutput.h"
#include "NullOutput.h"
#include "PulseOutput.h"
#include "WavOutput.h"

namespace tla {

namespace {

std::unique_ptr<Output> makeOutput(const std::string& choice)
{
    if (choice == "pulse")
        return std::make_unique<PulseOutput>();
    if (choice == "alsa")
        return std::make_unique<AlsaOutput>();
    if (choice == "null")
        return std::make_unique<NullOutput>();
    if (choice.rfind("wav:", 0) == 0 && choice.size() > 4)
        return std::make_unique<WavOutput>(choice.substr(4));
    return nullptr;
}

std::unique_ptr<Output> opened(std::unique_ptr<Output> output, const AudioFormat& format)
{
    if (output && output->open(format))
        return output;
    return nullptr;
}

} // namespace

std::unique_ptr<Output> openOutput(const std::string& choice, const AudioFormat& format)
{
    if (choice != "auto")
        return opened(makeOutput(choice), format);
    for (const char* candidate : {"pulse", "alsa", "null"})
        if (auto output = opened(makeOutput(candidate), format))
            return output;
    return nullptr;
}

} // namespace tla
