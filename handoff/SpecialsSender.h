#pragma once
// The sender side of the hand-off, for scripts: "--add-own TITLE ADDRESS"
// appends an own entry to the user's special.dat and tells a running
// Tunelark; "--notify-specials" only tells it. Both run without the
// program's window, tray icon or instance lock.

#include <QString>
#include <QStringList>

class QDBusConnection;

struct SenderResult {
    bool ok = false;
    QString message; // one line for the user
};

// Why title and address cannot make a line of special.dat (empty, or
// holding the field separator, a line break or NUL); empty when they can.
QString ownEntryProblem(const QString& title, const QString& address);

// Appends "title%#$address" to special.dat in userDataFolder, under the
// specials lock, through a temporary file renamed over the old one.
SenderResult appendOwnEntry(const QString& userDataFolder, const QString& title, const QString& address);

enum class NotifyOutcome { Notified, NotRunning, Failed };
// Calls CopyData(1) on the running program, found by the note in its
// instance lock (HandoffAddress.h), and waits for its reply. A program that
// merely holds the well-known name is not called (error then says so).
// code says what changed (HandoffBus.h).
NotifyOutcome notifyRunningProgram(const QDBusConnection& bus, QString* error = nullptr, unsigned code = 1);

// True when the command line asks for one of the sender commands.
bool isSenderCommand(const QStringList& arguments);
// Runs the sender command (needs a QCoreApplication), prints its one-line
// result and returns the exit code: 0 success, 1 failure.
int runSenderCommand(const QStringList& arguments, const QString& userDataFolder, const QDBusConnection& bus);
