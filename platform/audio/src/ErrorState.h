// The error code of the last engine call, kept per calling thread.
#pragma once

namespace tla {

void setError(int code);
int lastError();

// Sets the code and hands back a failure value, so a call can end with
// `return fail(BASS_ERROR_HANDLE, FALSE);`.
template <typename T>
T fail(int code, T value)
{
    setError(code);
    return value;
}

} // namespace tla
