#pragma once
// Synchronous download of one address. The call returns when the transfer has
// ended; the event loop keeps running meanwhile, so windows stay alive and
// clicks (a Cancel button) are handled during the wait.

#include <QByteArray>
#include <QString>

#include "platform/Downloader.h"

class QNetworkAccessManager;

class HttpDownload : public Downloader {
public:
    explicit HttpDownload(int timeoutSeconds = 20);
    ~HttpDownload() override;

    // Fetches the whole body. Only http and https addresses are fetched; any
    // other address fails at once with state kStateFailed.
    DownloadResult download(const QString& url) override;

    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

private:
    int timeoutSeconds_;
    QNetworkAccessManager* manager_ = nullptr;
};
