#pragma once
// For a worker thread that must wait for the user's answer (an error box of
// the player thread): the question runs on the user-interface thread, and
// the worker waits until it is answered or until the shutdown releases every
// wait. Never call it from an engine callback: those must not wait for the
// user-interface thread at all.

#include <functional>

// Runs ask on the user-interface thread, handing it `answered` to call once
// the user has answered (from the user-interface thread). True when the
// answer came, false when the shutdown released the wait first (or had
// already done so). Called on the user-interface thread, it only asks.
bool waitOnUi(std::function<void(std::function<void()> answered)> ask);

// Shutdown: every wait returns now, and later ones at once.
void releaseUiWaits();
// Tests: waits wait again.
void resetUiWaits();
