#include "FixtureHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>
#include <QTimer>

#include <zlib.h>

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
QByteArray deflateBytes(const QByteArray& bytes, int windowBits)
{
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

QByteArray chunk(const QByteArray& bytes)
{
    return QByteArray::number(bytes.size(), 16) + "\r\n" + bytes + "\r\n";
}
} // namespace

QByteArray FixtureHttpServer::encodedBody(const Route& route)
{
    switch (route.encoding) {
    case Route::Encoding::Identity:
        return route.body;
    case Route::Encoding::Gzip:
        return deflateBytes(route.body, 15 + 16);
    case Route::Encoding::Deflate:
        return deflateBytes(route.body, 15);
    case Route::Encoding::RawDeflate:
        return deflateBytes(route.body, -15);
    }
    return route.body;
}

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
    heads_.append(buffer.left(headEnd));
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
    const QByteArray body = encodedBody(route);
    const QByteArray sent = route.sentBytes < 0 ? body : body.left(route.sentBytes);
    const bool whole = sent.size() == body.size();
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + ' ' + reasonPhrase(route.status) + "\r\n";
    head += "Content-Type: " + route.contentType + "\r\n";
    if (route.encoding == Route::Encoding::Gzip)
        head += "Content-Encoding: gzip\r\n";
    else if (route.encoding != Route::Encoding::Identity)
        head += "Content-Encoding: deflate\r\n";
    if (route.framing == Route::Framing::ContentLength)
        head += "Content-Length: " + QByteArray::number(route.announcedLength >= 0 ? route.announcedLength : body.size())
                + "\r\n";
    else if (route.framing == Route::Framing::Chunked)
        head += "Transfer-Encoding: chunked\r\n";
    head += "Connection: close\r\n\r\n";

    // The pieces as they go out, each framed on its own when chunked.
    QList<QByteArray> pieces;
    const qsizetype pieceSize = route.trickleBytes > 0 ? route.trickleBytes : qMax<qsizetype>(sent.size(), 1);
    for (qsizetype at = 0; at < sent.size(); at += pieceSize)
        pieces.append(sent.mid(at, pieceSize));
    if (route.framing == Route::Framing::Chunked) {
        for (QByteArray& piece : pieces)
            piece = chunk(piece);
        if (whole)
            pieces.append("0\r\n\r\n");
    }
    socket->write(head);
    const bool close = !route.holdOpen;
    if (route.trickleBytes <= 0) {
        for (const QByteArray& piece : pieces)
            socket->write(piece);
        if (close)
            socket->disconnectFromHost();
        return;
    }
    auto* timer = new QTimer(socket);
    auto next = std::make_shared<qsizetype>(0);
    connect(timer, &QTimer::timeout, socket, [socket, timer, pieces, next, close] {
        if (*next < pieces.size()) {
            socket->write(pieces[(*next)++]);
            return;
        }
        timer->stop();
        if (close)
            socket->disconnectFromHost();
    });
    timer->start(route.trickleIntervalMs);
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
