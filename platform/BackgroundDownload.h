#pragma once
// Downloads that nobody waits for: each address is fetched while events go
// on, a few at a time, and its result handed to a callback on the thread
// that asked. A body larger than its limit, a failed or timed-out transfer
// and anything but an http or https address end as a failure. Transfers
// still running when the object goes are aborted without a callback.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <deque>
#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

class BackgroundDownload : public QObject {
    Q_OBJECT
public:
    // ok is false for a failed transfer; body is then empty.
    using Done = std::function<void(bool ok, const QByteArray& body)>;

    explicit BackgroundDownload(int timeoutSeconds, QObject* parent = nullptr);
    ~BackgroundDownload() override;

    void fetch(const QString& url, qint64 maxBytes, Done done);
    // Transfers running or waiting.
    int pending() const { return running_ + int(waiting_.size()); }

private:
    struct Job {
        QString url;
        qint64 maxBytes;
        Done done;
    };
    void startNext();
    void start(Job job);

    QNetworkAccessManager* network_;
    int timeoutMs_;
    int running_ = 0;
    std::deque<Job> waiting_;
};
