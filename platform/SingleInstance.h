#pragma once
// One running instance per user: an exclusive flock() on a lock file in
// $XDG_RUNTIME_DIR (else /tmp/tunelark-<uid>.lock). The kernel drops the lock
// when the process ends in any way, so a crash leaves nothing stale.

#include <QString>

// The lock file this user's instances share.
QString instanceLockPath();

// Takes the lock and keeps it for the life of the process. False when
// another instance holds it. When the lock file cannot be opened at all the
// start goes on (true): a broken runtime folder must not keep the program
// from starting.
bool acquireInstanceLock();
