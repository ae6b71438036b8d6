#include "FixtureHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    default: return "Status";
    }
}
} // namespace

FixtureHttpServer::FixtureHttpServer(QObject* parent) : QObject(parent), server_(new QTcpServer(this))
{
    fallback_.status = 404;
    server_->listen(QHostAddress::LocalHost, 0);
    connect(server_, &QTcpServer::newConnection, this, &FixtureHttpServer::onNewConnection);
}

FixtureHttpServer::~FixtureHttpServer() = default;

quint16 FixtureHttpServer::port() const
{
    return server_->serverPort();
}

QString FixtureHttpServer::baseAddress() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FixtureHttpServer::setRoute(const QString& target, Route route)
{
    routes_.insert(target, std::move(route));
}

void FixtureHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FixtureHttpServer::onReadyRead(QTcpSocket* socket)
{
    QByteArray buffer = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("request", buffer);
        return;
    }
    socket->setProperty("request", QByteArray());
    const QList<QByteArray> requestLine = buffer.left(buffer.indexOf("\r\n")).split(' ');
    const QString target = requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString();
    requests_.append(target);
    emit requestReceived(target);

    const Route route = routes_.value(target, fallback_);
    if (route.delayMs <= 0) {
        answer(socket, route);
        return;
    }
    QPointer<QTcpSocket> guarded(socket);
    QTimer::singleShot(route.delayMs, this, [this, guarded, route] {
        if (guarded)
            answer(guarded, route);
    });
}

void FixtureHttpServer::answer(QTcpSocket* socket, const Route& route)
{
    if (route.dropConnection) {
        socket->abort();
        return;
    }
    QByteArray response = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    response += "Content-Type: " + route.contentType + "\r\n";
    response += "Content-Length: " + QByteArray::number(route.body.size()) + "\r\n";
    response += "Connection: close\r\n\r\n";
    response += route.sentBytes < 0 ? route.body : route.body.left(route.sentBytes);
    socket->write(response);
    if (!route.holdOpen)
        socket->disconnectFromHost();
}

QStringList FixtureHttpServer::requestsWithoutResends() const
{
    QStringList collapsed;
    for (const QString& target : requests_) {
        const bool resend = !collapsed.isEmpty() && collapsed.last() == target && routes_.value(target).dropConnection;
        if (!resend)
            collapsed.append(target);
    }
    return collapsed;
}
