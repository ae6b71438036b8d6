#include "directory/ClickCounter.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "core/Constants.h"

namespace {
constexpr int kTransferTimeoutMs = 15000;

class NetworkClickCounter : public ClickCounter {
public:
    void count(const QString& address) override
    {
        const QUrl url(address, QUrl::StrictMode);
        if (!url.isValid())
            return;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
        request.setTransferTimeout(kTransferTimeoutMs);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        if (!manager_)
            manager_ = std::make_unique<QNetworkAccessManager>(); // made on the first click, not at start
        QNetworkReply* reply = manager_->get(request);
        QObject::connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
    }

private:
    std::unique_ptr<QNetworkAccessManager> manager_; // its replies go with it
};
} // namespace

std::unique_ptr<ClickCounter> makeNetworkClickCounter()
{
    return std::make_unique<NetworkClickCounter>();
}
