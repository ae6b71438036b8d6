#include "SharedLibrary.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

namespace tla {

void* openSystemLibrary(const char* name)
{
    static std::mutex mutex;
    static std::map<std::string, void*> opened;
    std::lock_guard lock(mutex);
    auto found = opened.find(name);
    if (found != opened.end())
        return found->second;
    void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    opened.emplace(name, library);
    return library;
}

void* librarySymbol(void* library, const char* symbol) { return library ? dlsym(library, symbol) : nullptr; }

} // namespace tla
