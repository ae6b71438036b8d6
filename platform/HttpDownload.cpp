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

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    const bool failed = reply->error() != QNetworkReply::NoError && status == 0;
    result.state = (result.timedOut || failed) ? kStateFailed : kStateCompleted;
    reply->deleteLater();
    return result;
}
