#pragma once
// One running instance per user: an exclusive flock() on a lock file in
// $XDG_RUNTIME_DIR (else /tmp/tunelark-<uid>.lock). The kernel drops the lock
// when the process ends in any way, so a crash leaves nothing stale.
// In /tmp another user could plant the name first; a lock file that is a
// link, not a plain file or not the user's own is refused, and the lock is
// taken in the user's own configuration folder instead.

#include <QString>

// The lock file this user's instances share.
QString instanceLockPath();

// Where the lock goes when the shared one is refused.
QString fallbackLockPath();

enum class LockOutcome {
    Acquired,    // the lock is ours for the life of the process
    HeldByOther, // another instance holds it
    Refused,     // no lock file of ours there: a link, another user's file, no file at all
};

// Opens path without following a link and takes the lock on it.
LockOutcome lockFileAt(const QString& path);

// Replaces what the lock file of this process says (a short note for other
// programs of the user, such as where it listens); false when this process
// holds no instance lock.
bool recordInInstanceLock(const QByteArray& note);

// The note of the instance lock file of this user (the shared one, else the
// fallback); empty when there is none, or the file is not the user's own.
QByteArray instanceLockNote();

// Takes the lock and keeps it for the life of the process. False when
// another instance holds it. When no lock file can be had at all the start
// goes on (true): a broken folder must not keep the program from starting.
bool acquireInstanceLock();
