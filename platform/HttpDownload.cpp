#include "platform/HttpDownload.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {
constexpr int kMaxRedirects = 10;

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
} // namespace

HttpDownload::HttpDownload(int timeoutSeconds) : timeoutSeconds_(timeoutSeconds) {}

HttpDownload::~HttpDownload()
{
    delete manager_;
}

DownloadResult HttpDownload::download(const QString& address)
{
    DownloadResult result;
    const QUrl url(address, QUrl::StrictMode);
    if (!isWebAddress(url)) {
        result.state = kStateFailed;
        return result;
    }
    if (!manager_)
        manager_ = new QNetworkAccessManager;

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Tunelark/1.1.5"));
    QNetworkReply* reply = manager_->get(request);

    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        result.timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(timeoutSeconds_ * 1000);
    if (!reply->isFinished())
        loop.exec();
    timer.stop();
    // The wait also ends when the application quits inside it: what has
    // arrived by then is not the whole page.
    if (!reply->isFinished())
        reply->abort();

    if (reply->isOpen()) // an aborted transfer has closed its body
        result.body = reply->readAll();
    result.state = (result.timedOut || transferFailed(*reply)) ? kStateFailed : kStateCompleted;
    reply->deleteLater();
    return result;
}
