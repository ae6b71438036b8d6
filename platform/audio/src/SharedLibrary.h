// A system library opened at run time, so that a process maps it only when
// it uses it (the sound servers' libraries pull in dozens of others). Kept
// open until the process ends: they start threads of their own.
#pragma once

#include <utility>

namespace tla {

// The library of that file name (e.g. "libasound.so.2"), or null when it
// can't be loaded. Each name is opened once.
void* openSystemLibrary(const char* name);

// The address of symbol in library, or null.
void* librarySymbol(void* library, const char* symbol);

// Sets pointer to the function of that name in library; false when missing.
template <typename Function>
bool bindSymbol(void* library, Function& pointer, const char* name)
{
    pointer = reinterpret_cast<Function>(librarySymbol(library, name));
    return pointer != nullptr;
}

} // namespace tla
