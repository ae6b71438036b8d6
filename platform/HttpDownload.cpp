#include "platform/HttpDownload.h"

#include "platform/ContentDecoding.h"

#include "core/NestedLoops.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <string_view>

namespace {
constexpr int kMaxRedirects = 10;

// Set by abortAll: the program is ending, no transfer is wanted any more.
std::atomic<bool> allAborted{false};

// The replies of the downloads under way (all on the user-interface thread).
QSet<QNetworkReply*>& runningReplies()
{
    static QSet<QNetworkReply*> replies;
    return replies;
}

bool isWebAddress(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

// An error answer of the server still delivered a page, on which the parser
// runs. A transfer that got no answer, or was cut off or aborted after the
// answer's head, delivered none or only part of one.
bool transferFailed(const QNetworkReply& reply)
{
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return false;
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return true;
    default:
        return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 0;
    }
}

// Qt's HTTP client may take a close of the connection for the end of the
// body even when Content-Length announced more; the body is handed over
// undecoded, so its length can be checked against the announcement here.
bool hasAnnouncedLength(const QNetworkReply& reply, const QByteArray& body)
{
    const QVariant announced = reply.header(QNetworkRequest::ContentLengthHeader);
    return !announced.isValid() || announced.toLongLong() == body.size();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

bool isAllowedInAddress(char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))
        return true;
    static constexpr std::string_view kOthers = "-._~:/?#@!$&'()*+,;=";
    return kOthers.find(c) != std::string_view::npos;
}

void appendEncoded(QByteArray& out, char c)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const auto byte = static_cast<unsigned char>(c);
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0f];
}

// A radio stream instead of a page: its download would never end.
bool answersWithAudio(const QNetworkReply& reply)
{
    const QString type = reply.header(QNetworkRequest::ContentTypeHeader).toString().trimmed().toLower();
    // Playlists are served as audio/x-scpls, audio/x-mpegurl and the like.
    static const char* const playlistTypes[] = {"mpegurl", "scpls", "pls", "m3u", "x-ms-asx", "x-ms-wax", "xspf"};
    for (const char* playlist : playlistTypes) {
        if (type.contains(QLatin1String(playlist)))
            return false;
    }
    if (type.startsWith(u"audio/") || type.startsWith(u"application/ogg"))
        return true;
    return reply.hasRawHeader("icy-metaint") || reply.hasRawHeader("icy-name") || reply.hasRawHeader("icy-br");
}
} // namespace

HttpDownload::HttpDownload(int timeoutSeconds, qint64 maxBytes) : timeoutSeconds_(timeoutSeconds), maxBytes_(maxBytes)
{
}

HttpDownload::~HttpDownload()
{
    delete manager_;
}

void HttpDownload::abortAll()
{
    allAborted = true;
    const QSet<QNetworkReply*> replies = runningReplies();
    for (QNetworkReply* reply : replies)
        reply->abort();
}

void HttpDownload::resumeAfterAbortAll()
{
    allAborted = false;
}

QString HttpDownload::requestAddress(const QString& address)
{
    const QByteArray bytes = address.toUtf8();
    // The host part keeps its brackets (an IPv6 literal) and its letters (a
    // name the resolver spells out itself).
    const qsizetype schemeEnd = bytes.indexOf("://");
    const qsizetype hostBegin = schemeEnd < 0 ? 0 : schemeEnd + 3;
    qsizetype hostEnd = hostBegin;
    while (schemeEnd >= 0 && hostEnd < bytes.size() && bytes[hostEnd] != '/' && bytes[hostEnd] != '?'
           && bytes[hostEnd] != '#')
        ++hostEnd;

    QByteArray out;
    out.reserve(bytes.size());
    bool fragment = false;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        const bool inHost = i >= hostBegin && i < hostEnd;
        if (inHost && (c == '[' || c == ']' || static_cast<unsigned char>(c) >= 0x80)) {
            out += c;
        } else if (c == '%') {
            const bool escape = i + 2 < bytes.size() && isHexDigit(bytes[i + 1]) && isHexDigit(bytes[i + 2]);
            if (escape)
                out += c;
            else
                appendEncoded(out, c);
        } else if (c == '#') {
            if (fragment)
                appendEncoded(out, c); // a fragment holds no second "#"
            else
                out += c;
            fragment = true;
        } else if (isAllowedInAddress(c)) {
            out += c;
        } else {
            appendEncoded(out, c);
        }
    }
    return QString::fromUtf8(out);
}

DownloadResult HttpDownload::download(const QString& address)
{
    DownloadResult result;
    result.state = kStateFailed;
    if (allAborted) {
        result.aborted = true;
        return result;
    }
    const QUrl url(requestAddress(address), QUrl::StrictMode);
    if (!isWebAddress(url))
        return result;
    if (!manager_)
        manager_ = new QNetworkAccessManager;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tunelark/1.1.5"));
    // Named by us, so Qt hands the body over as it came and we decode it
    // ourselves: only then can a compressed page cut short be told from a whole one.
    request.setRawHeader("Accept-Encoding", "gzip, deflate");
    QNetworkReply* reply = manager_->get(request);
    runningReplies().insert(reply);

    QByteArray body;
    bool tooLarge = false;
    const auto refuseTooLarge = [&] {
        tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > maxBytes_)
            refuseTooLarge();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body += reply->readAll();
        if (body.size() > maxBytes_)
            refuseTooLarge();
    });

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2 && answersWithAudio(*reply)) {
            result.audioAnswer = true;
            reply->abort();
        }
    });
    timer.start(timeoutSeconds_ * 1000);
    if (!reply->isFinished())
        execNested(loop);
    timer.stop();
    // The wait also ends when the application quits inside it: what has
    // arrived by then is not the whole page.
    const bool cutShort = !reply->isFinished();
    if (cutShort)
        reply->abort();
    runningReplies().remove(reply);
    QObject::disconnect(reply, nullptr, reply, nullptr);
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (result.audioAnswer) {
        result.state = kStateCompleted;
        reply->deleteLater();
        return result;
    }
    if (reply->isOpen()) // an aborted transfer has closed its body
        body += reply->readAll();

    result.aborted = allAborted;
    if (!result.aborted && !result.timedOut && !tooLarge && !cutShort && !transferFailed(*reply)
        && hasAnnouncedLength(*reply, body)) {
        DecodedBody decoded = decodeContent(body, reply->rawHeader("Content-Encoding"), maxBytes_);
        if (decoded.outcome == DecodedBody::Complete) {
            result.body = std::move(decoded.bytes);
            result.state = kStateCompleted;
        }
    }
    reply->deleteLater();
    return result;
}
