#pragma once
// Fetching one address whole: what the directory, the playlist download and
// the tests' recording stand-ins share.

#include <QByteArray>
#include <QString>

struct DownloadResult {
    QByteArray body;
    bool timedOut = false; // reported by the download control as error 35761
    int state = 0;         // last state reported; 11 when the transfer failed
    bool aborted = false;  // cut short by the shutdown: nobody is told
    // The address answered with audio (an audio or Ogg content type, or a
    // radio server's ICY answer) instead of a page; the transfer was ended
    // at the answer's head, since a stream never ends. body is empty.
    bool audioAnswer = false;
    // The answer's HTTP status (0: none came). An error page arrives whole
    // like any page: this tells it apart.
    int httpStatus = 0;
};

class Downloader {
public:
    static constexpr int kTimeoutError = 35761;
    static constexpr int kStateFailed = 11;
    static constexpr int kStateCompleted = 12;

    virtual ~Downloader() = default;
    // Returns when the transfer has ended; window events go on meanwhile.
    virtual DownloadResult download(const QString& url) = 0;
};
