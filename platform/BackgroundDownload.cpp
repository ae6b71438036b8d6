#include "platform/BackgroundDownload.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <memory>

namespace {
constexpr int kAtOnce = 4;
constexpr int kMaxRedirects = 5;

bool isFetchable(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}
} // namespace

BackgroundDownload::BackgroundDownload(int timeoutSeconds, QObject* parent)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timeoutMs_(timeoutSeconds * 1000)
{
}

BackgroundDownload::~BackgroundDownload()
{
    waiting_.clear();
    for (QNetworkReply* reply : network_->findChildren<QNetworkReply*>()) {
        reply->disconnect(this);
        reply->abort();
    }
}

void BackgroundDownload::fetch(const QString& url, qint64 maxBytes, Done done)
{
    waiting_.push_back(Job{url, maxBytes, std::move(done)});
    startNext();
}

void BackgroundDownload::startNext()
{
    while (running_ < kAtOnce && !waiting_.empty()) {
        Job job = std::move(waiting_.front());
        waiting_.pop_front();
        start(std::move(job));
    }
}

void BackgroundDownload::start(Job job)
{
    const QUrl url(job.url, QUrl::StrictMode);
    if (!isFetchable(url)) {
        job.done(false, {});
        return;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setTransferTimeout(timeoutMs_);
    QNetworkReply* reply = network_->get(request);
    ++running_;
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    const qint64 maxBytes = job.maxBytes;
    const auto overLimit = [reply, maxBytes, tooLarge] {
        *tooLarge = true;
        reply->abort();
    };
    connect(reply, &QNetworkReply::metaDataChanged, this, [reply, maxBytes, overLimit] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > maxBytes)
            overLimit();
    });
    connect(reply, &QNetworkReply::readyRead, this, [reply, body, maxBytes, overLimit] {
        body->append(reply->readAll());
        if (body->size() > maxBytes)
            overLimit();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, tooLarge, done = std::move(job.done)] {
        body->append(reply->readAll());
        const bool ok = !*tooLarge && reply->error() == QNetworkReply::NoError
            && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() / 100 == 2;
        reply->deleteLater();
        --running_;
        done(ok, ok ? *body : QByteArray());
        startNext();
    });
}
