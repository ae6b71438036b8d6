#pragma once
// A small HTTP server on 127.0.0.1 for tests: answers requests from canned
// routes (path and query as sent), optionally after a delay or not at all,
// and records every request target in order. It runs on the test's thread:
// a synchronous download keeps the event loop going, which serves it.

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

class FixtureHttpServer : public QObject {
    Q_OBJECT
public:
    struct Route {
        QByteArray body;
        int delayMs = 0;          // answer after this long
        // Close without an answer: a failed transfer. Qt's HTTP client sends
        // such a request again a few times before it gives up.
        bool dropConnection = false;
        // Announce the whole body but send only its first sentBytes (all
        // when negative); then close, or keep the connection open when holdOpen.
        qsizetype sentBytes = -1;
        bool holdOpen = false;
        int status = 200;
        QByteArray contentType = "text/html; charset=utf-8";

        // How the body goes over the wire. The server compresses it itself
        // and names the encoding; sentBytes then counts compressed bytes.
        enum class Encoding { Identity, Gzip, Deflate, RawDeflate };
        Encoding encoding = Encoding::Identity;
        // Content-Length (announcedLength, else the body's size), chunks
        // (the last chunk is sent only with the whole body), or neither: the
        // end of the body is the end of the connection.
        enum class Framing { ContentLength, Chunked, CloseDelimited };
        Framing framing = Framing::ContentLength;
        qint64 announcedLength = -1;
        // Send the body in pieces of trickleBytes, one every trickleIntervalMs.
        int trickleBytes = 0;
        int trickleIntervalMs = 0;
    };

    // The body as the route sends it over the wire, before framing.
    static QByteArray encodedBody(const Route& route);

    explicit FixtureHttpServer(QObject* parent = nullptr);
    ~FixtureHttpServer() override;

    // http://127.0.0.1:<port>, no trailing slash.
    QString baseAddress() const;
    quint16 port() const;

    // target is the request target as sent, e.g. "/directory/index.phtml?sgenre=Jazz&...".
    void setRoute(const QString& target, Route route);
    void setBody(const QString& target, const QByteArray& body) { setRoute(target, Route{body}); }
    // Unknown targets get this answer (404 with an empty body unless set).
    void setFallback(Route route) { fallback_ = std::move(route); }

    const QStringList& requests() const { return requests_; }
    // The requests with the client's resends of a dropped request counted once.
    QStringList requestsWithoutResends() const;
    // The head (request line and header lines) of each request, in order.
    const QList<QByteArray>& requestHeads() const { return heads_; }
    void clearRequests()
    {
        requests_.clear();
        heads_.clear();
    }

signals:
    // A request arrived (before it is answered).
    void requestReceived(const QString& target);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Route& route);

    QTcpServer* server_;
    QHash<QString, Route> routes_;
    Route fallback_;
    QStringList requests_;
    QList<QByteArray> heads_;
};
