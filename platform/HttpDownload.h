#pragma once
// Synchronous download of one address. The call returns when the transfer has
// ended; the event loop keeps running meanwhile, so windows stay alive and
// clicks (a Cancel button) are handled during the wait.

#include <QByteArray>
#include <QString>

#include "core/SiteConfig.h"
#include "platform/Downloader.h"

class QNetworkAccessManager;

class HttpDownload : public Downloader {
public:
    // The largest page or playlist taken, decoded (site.cfg "maxdownload" may raise it).
    static constexpr qint64 kDefaultMaxBytes = kDefaultMaxDownloadBytes;

    explicit HttpDownload(int timeoutSeconds = 20, qint64 maxBytes = kDefaultMaxBytes);
    ~HttpDownload() override;

    // Fetches the whole body. Only http and https addresses are fetched; any
    // other address fails at once with state kStateFailed. A transfer counts
    // as completed only when the body arrived whole, decoded whole from its
    // Content-Encoding and is no larger than the limit; else the body is empty.
    DownloadResult download(const QString& url) override;

    void setTimeoutSeconds(int seconds) { timeoutSeconds_ = seconds; }
    void setMaxBytes(qint64 bytes) { maxBytes_ = bytes; }

    // Ends every running download of the process at once and refuses new
    // ones; they return with aborted set, so nobody is told of them. The
    // shutdown calls it first, so that its end waits for no transfer.
    static void abortAll();
    // Takes downloads again after abortAll (a new run in the tests).
    static void resumeAfterAbortAll();

    // The address as it is sent: every character that a strict parse refuses
    // (a blank, a control character, a stray "%", non-ASCII) percent-encoded,
    // everything else unchanged.
    static QString requestAddress(const QString& address);

private:
    int timeoutSeconds_;
    qint64 maxBytes_;
    QNetworkAccessManager* manager_ = nullptr;
};
