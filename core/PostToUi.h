#pragma once
// The one way across threads: work for the user-interface thread is queued
// in the order asked and the caller goes on at once. Nothing here ever waits
// for the user-interface thread, so an engine callback or a worker can call
// it at any time, even while the user-interface thread waits for them.

#include <functional>

// Queues work to run on the user-interface thread (the thread of the
// application object). Called on that thread, it still queues: work never
// runs inside its caller. Without an application object, or once the
// shutdown has closed the queue, the work is dropped.
void postToUi(std::function<void()> work);

// Shutdown: from now on postToUi drops what it is given.
void closeUiQueue();
// Tests: open the queue again.
void reopenUiQueue();
