#include "handoff/WindowRequest.h"

#include "handoff/HandoffAddress.h"
#include "platform/SingleInstance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <cstdio>

namespace {
// A program that holds the instance lock notes where it listens once its
// main form loads; the splash and a first start's chooser come before.
constexpr int kWaitForProgramMs = 20000;
constexpr int kNotePollMs = 100;
constexpr int kReplyTimeoutMs = 10000;

int fail(const QString& message)
{
    std::fprintf(stderr, "tunelark: %s\n", qPrintable(message));
    return 1;
}

QString runningProgram(const QDBusConnection& bus)
{
    const QDeadlineTimer deadline(kWaitForProgramMs);
    for (;;) {
        const QString name = handoffNameIn(instanceLockNote(), bus);
        if (!name.isEmpty() || deadline.hasExpired())
            return name;
        QThread::msleep(kNotePollMs);
    }
}
} // namespace

WindowRequest windowRequestIn(const QStringList& arguments)
{
    if (arguments == QStringList{QStringLiteral("--menu")})
        return WindowRequest::Menu;
    if (arguments == QStringList{QStringLiteral("--player")})
        return WindowRequest::Player;
    return WindowRequest::None;
}

void WindowRequests::OpenMenu()
{
    QTimer::singleShot(0, this, &WindowRequests::menuRequested);
}

void WindowRequests::ShowPlayer()
{
    QTimer::singleShot(0, this, &WindowRequests::playerRequested);
}

int sendWindowRequest(WindowRequest request, const QDBusConnection& bus)
{
    if (request == WindowRequest::None)
        return 1;
    if (!bus.isConnected())
        return fail(QStringLiteral("no session bus to reach the running Tunelark."));
    const QString program = runningProgram(bus);
    if (program.isEmpty())
        return fail(QStringLiteral("Tunelark runs but does not answer on the session bus."));
    QDBusMessage call = QDBusMessage::createMethodCall(
        program, kWindowRequestPath, kWindowRequestInterface,
        request == WindowRequest::Menu ? QStringLiteral("OpenMenu") : QStringLiteral("ShowPlayer"));
    call.setAutoStartService(false);
    const QDBusMessage reply = QDBusConnection(bus).call(call, QDBus::Block, kReplyTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return fail(QStringLiteral("Tunelark did not take the request: ") + reply.errorMessage());
    return 0;
}
