#include "handoff/SpecialsSender.h"

#include "core/ListFileLock.h"
#include "core/ListLine.h"
#include "core/TextFile.h"
#include "handoff/FavoritesSender.h"
#include "handoff/HandoffAddress.h"
#include "handoff/HandoffBus.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDir>

#include <cstdio>

namespace {
const QString kAddOwn = QStringLiteral("--add-own");
const QString kNotifySpecials = QStringLiteral("--notify-specials");
// A rebuild of a long list takes milliseconds; a program that does not
// answer in this time is stuck, and the script must not be.
constexpr int kReplyTimeoutMs = 10000;

QString fieldProblem(const QString& what, const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("the %1 is empty").arg(what);
    if (text.contains(kListFieldSeparator))
        return QStringLiteral("the %1 holds \"%2\", the field separator of special.dat").arg(what, kListFieldSeparator);
    if (text.contains(u'\r') || text.contains(u'\n'))
        return QStringLiteral("the %1 holds a line break").arg(what);
    if (text.contains(QChar(0)))
        return QStringLiteral("the %1 holds a NUL character").arg(what);
    return {};
}

// The lines of the file as they are; false when it exists but cannot be read
// (writing then would throw the user's entries away).
bool readExistingLines(const QString& path, QStringList* lines)
{
    TextRead read = readTextFile(path, kListFileLimit);
    *lines = std::move(read.lines);
    return read.status != ReadStatus::Unreadable;
}

// CopyData(1) to the program with that unique name on the bus; none when empty.
NotifyOutcome notifyProgramAt(const QDBusConnection& bus, const QString& uniqueName, unsigned code, QString* error)
{
    if (!bus.isConnected())
        return NotifyOutcome::NotRunning;
    QDBusConnectionInterface* daemon = QDBusConnection(bus).interface();
    if (uniqueName.isEmpty()) {
        // No Tunelark of this user on this bus; whoever holds the name is another program.
        if (error && daemon && daemon->isServiceRegistered(kHandoffService).value())
            *error = QStringLiteral("another program holds %1 on the session bus; it is not Tunelark.")
                         .arg(kHandoffService);
        return NotifyOutcome::NotRunning;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(uniqueName, kHandoffPath, kHandoffInterface, kHandoffMethod);
    call.setAutoStartService(false);
    call << code;
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage)
        return NotifyOutcome::Notified;
    // No owner, or an owner that ended meanwhile (its object gone before its
    // name, or gone without replying): the entry is in the file and shows at
    // the next start.
    if (reply.errorName() == QDBusError::errorString(QDBusError::ServiceUnknown)
        || reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NameHasNoOwner")
        || reply.errorName() == QDBusError::errorString(QDBusError::UnknownObject))
        return NotifyOutcome::NotRunning;
    if (daemon && !daemon->isServiceRegistered(uniqueName).value())
        return NotifyOutcome::NotRunning;
    if (error)
        *error = reply.errorMessage().isEmpty() ? reply.errorName() : reply.errorMessage();
    return NotifyOutcome::Failed;
}

int finish(const SenderResult& result)
{
    std::FILE* stream = result.ok ? stdout : stderr;
    std::fprintf(stream, "tunelark: %s\n", qPrintable(result.message));
    std::fflush(stream);
    return result.ok ? 0 : 1;
}

// The line for the outcome of a notification; prefix says what was done before.
// After an entry was added, a program that is not running is no failure: it
// reads the file at its next start.
SenderResult notifyResult(const QDBusConnection& bus, const QString& prefix, bool entryAdded)
{
    QString error;
    switch (notifyRunningProgram(bus, &error)) {
    case NotifyOutcome::Notified:
        return {true, prefix + QStringLiteral("Tunelark has rebuilt its \"Own\" menu.")};
    case NotifyOutcome::NotRunning: {
        const QString note = error.isEmpty() ? QString() : u' ' + error;
        if (entryAdded)
            return {true, prefix + QStringLiteral("Tunelark is not running; it shows the entry at its next start.") + note};
        return {false, prefix + QStringLiteral("Tunelark is not running.") + note};
    }
    case NotifyOutcome::Failed:
        break;
    }
    return {false, prefix + QStringLiteral("Tunelark did not take the notification: ") + error};
}
} // namespace

QString ownEntryProblem(const QString& title, const QString& address)
{
    QString problem = fieldProblem(QStringLiteral("title"), title);
    if (problem.isEmpty())
        problem = fieldProblem(QStringLiteral("address"), address);
    return problem;
}

SenderResult appendOwnEntry(const QString& userDataFolder, const QString& title, const QString& address)
{
    const QString problem = ownEntryProblem(title, address);
    if (!problem.isEmpty())
        return {false, QStringLiteral("entry refused: ") + problem + u'.'};
    if (!QDir().mkpath(userDataFolder))
        return {false, QStringLiteral("cannot create the folder %1.").arg(userDataFolder)};
    const QString path = userDataFolder + QStringLiteral("/special.dat");
    const ListFileLock lock(path);
    if (!lock.isLocked())
        return {false, QStringLiteral("special.dat is locked by another writer; nothing was added.")};
    QStringList lines;
    if (!readExistingLines(path, &lines))
        return {false, QStringLiteral("cannot read %1; nothing was added.").arg(path)};
    const std::optional<QString> line = makeListLine(title, address);
    if (!line)
        return {false, QStringLiteral("entry refused: the address may not enter a list.")};
    lines.append(*line);
    if (!writeTextLines(path, lines))
        return {false, QStringLiteral("cannot write %1; nothing was added.").arg(path)};
    return {true, QStringLiteral("added \"%1\" to %2.").arg(title, path)};
}

NotifyOutcome notifyRunningProgram(const QDBusConnection& bus, QString* error, unsigned code)
{
    return notifyProgramAt(bus, handoffNameIn(instanceLockNote(), bus), code, error);
}

bool isSenderCommand(const QStringList& arguments)
{
    return !arguments.isEmpty()
           && (arguments.first() == kAddOwn || arguments.first() == kNotifySpecials || isFavoritesCommand(arguments));
}

int runSenderCommand(const QStringList& arguments, const QString& userDataFolder, const QDBusConnection& bus)
{
    if (isFavoritesCommand(arguments))
        return finish(runFavoritesCommand(arguments, userDataFolder, bus));
    if (arguments.size() == 1 && arguments.first() == kNotifySpecials)
        return finish(notifyResult(bus, QString(), false));
    if (arguments.size() != 3 || arguments.first() != kAddOwn)
        return finish({false, QStringLiteral("usage: tunelark --add-own TITLE ADDRESS | tunelark --notify-specials | "
                                             "tunelark --export-favorites FILE | tunelark --import-favorites FILE")});
    const SenderResult added = appendOwnEntry(userDataFolder, arguments[1], arguments[2]);
    if (!added.ok)
        return finish(added);
    return finish(notifyResult(bus, added.message + u' ', true));
}
