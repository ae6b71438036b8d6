#include "playback/IcyProbe.h"

#include "core/Constants.h"
#include "core/NestedLoops.h"

#include <QEventLoop>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

bool answersWithIcy(const QString& url, int timeoutMs)
{
    const QUrl address(url);
    if (!address.isValid() || address.scheme().toLower() != u"http" || address.host().isEmpty())
        return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        if (socket.bytesAvailable() >= 4 || socket.canReadLine())
            loop.quit();
    });
    QObject::connect(&socket, &QTcpSocket::disconnected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &socket, [&] {
        QByteArray path = address.path(QUrl::FullyEncoded).toUtf8();
        if (path.isEmpty())
            path = "/";
        if (address.hasQuery())
            path += '?' + address.query(QUrl::FullyEncoded).toUtf8();
        socket.write("GET " + path + " HTTP/1.0\r\nHost: " + address.host().toUtf8() + "\r\nUser-Agent: "
                     + userAgent().toUtf8() + "\r\nIcy-MetaData: 0\r\n\r\n");
    });
    timer.start(timeoutMs);
    socket.connectToHost(address.host(), quint16(address.port(80)));
    if (!execNested(loop))
        return false;
    const bool icy = socket.peek(4) == "ICY ";
    socket.abort();
    return icy;
}
