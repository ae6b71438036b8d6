#include "ErrorState.h"

namespace tla {

namespace {
thread_local int t_lastError = 0;
}

void setError(int code) { t_lastError = code; }
int lastError() { return t_lastError; }

} // namespace tla
