#pragma once
// Where senders find the running program on the bus even while another
// program holds the hand-off's well-known name: the program notes the bus's
// id and its own unique name in its instance lock file, and a sender calls
// that unique name, so an impostor of the well-known name is never taken for it.

#include <QByteArray>
#include <QString>

class QDBusConnection;

// The note for the lock file: "handoff <bus id> <unique name>"; empty without a bus.
QByteArray handoffNote(const QDBusConnection& bus);

// The unique name the note gives for this bus; empty when the note is of
// another bus (an earlier session) or none.
QString handoffNameIn(const QByteArray& note, const QDBusConnection& bus);
