#pragma once
// Synchronous download of one address. The call returns when the transfer has
// ended; the event loop keeps running meanwhile, so windows stay alive and
// clicks (a Cancel button) are handled during the wait.

#include <QByteArray>
#include <QString>

class QNetworkAccessManager;

struct DownloadResult {
    QByteArray body;
    bool timedOut = false; // reported by the download control as error 35761
    int state = 0;         // last state reported; kStateFailed when the transfer failed
};

class HttpDownload {
public:
    static constexpr int kTimeoutError = 35761;
    static constexpr int kStateFailed = 11;
    static constexpr int kStateCompleted = 12;

    explicit HttpDownload(int timeoutSeconds = 20);
    ~HttpDownload();

    // Fetches the whole body. Only http and https addresses are fetched; any
    // other address fails at once with state kStateFailed.
    DownloadResult download(const QString& url);

    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }

private:
    int timeoutSeconds_;
    QNetworkAccessManager* manager_ = nullptr;
};
