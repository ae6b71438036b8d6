#pragma once
// A radio server on a thread of the test process: it serves the audio given
// in blocks of kMetaInt bytes, each followed by its ICY metadata block when
// the client asks for them. The title changes every titleEvery blocks
// (0: one title for good): "Title n" (or the n-th title given) follows the
// audio of block n * titleEvery.

#include "tests/support/LoopbackServer.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QList>
#include <QString>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

class RadioServer {
public:
    RadioServer(QByteArray audio, int titleEvery, std::chrono::milliseconds pause)
        : audio_(std::move(audio)), titleEvery_(titleEvery), pause_(pause),
          server_([this](int socket, const std::atomic<bool>& stopping) { answer(socket, stopping); })
    {
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/radio").arg(server_.port()); }
    static constexpr qsizetype kMetaInt = 8192;
    // After this many blocks nothing more is sent until release() (a server
    // that trickles), or the stream ends there (closeAfter).
    void holdAfter(int blocks) { holdAfter_ = blocks; }
    void release() { released_ = true; }
    // Sends on, up to this many blocks in all, and holds again.
    void sendUpTo(int blocks)
    {
        released_ = false;
        holdAfter_ = blocks;
    }
    void closeAfter(int blocks) { closeAfter_ = blocks; }
    // The audio of the first blocks as every answer sends it, without the
    // metadata between them.
    QByteArray audioOfBlocks(int blocks) const
    {
        QByteArray sent;
        for (qsizetype at = 0, block = 0; block < blocks; at = nextBlock(at), ++block)
            sent += audio_.mid(at, kMetaInt);
        return sent;
    }
    // Answers as a stream without titles: no metadata, whatever is asked.
    void sendNoTitles() { noTitles_ = true; }
    // The titles in this order, the last one for good (before the first
    // start; without: "Title 0", "Title 1", ...).
    void sendTitles(QList<QByteArray> titles) { titles_ = std::move(titles); }

private:
    qsizetype nextBlock(qsizetype at) const { return (at + kMetaInt) % (audio_.size() - kMetaInt); }
    static QByteArray metadataBlock(const QByteArray& text)
    {
        const qsizetype blocks = (text.size() + 15) / 16;
        QByteArray out(1, char(blocks));
        out += text;
        out.append(QByteArray(blocks * 16 - text.size(), '\0'));
        return out;
    }
    void answer(int socket, const std::atomic<bool>& stopping)
    {
        const bool wantsMeta = LoopbackServer::readRequest(socket).toLower().contains("icy-metadata: 1") && !noTitles_;
        QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\nicy-name: Test Tone\r\nicy-br: 128\r\n";
        if (wantsMeta)
            head += "icy-metaint: " + QByteArray::number(kMetaInt) + "\r\n";
        head += "\r\n";
        bool open = LoopbackServer::send(socket, head);
        int block = 0;
        for (qsizetype at = 0; open && !stopping && block != closeAfter_;
             at = nextBlock(at), ++block) {
            while (block >= holdAfter_ && holdAfter_ >= 0 && !released_ && !stopping)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            QByteArray piece = audio_.mid(at, kMetaInt);
            if (wantsMeta) {
                const int title = titleEvery_ > 0 ? block / titleEvery_ : 0;
                const QByteArray name = titles_.isEmpty() ? "Title " + QByteArray::number(title)
                                                          : titles_.value(std::min(title, int(titles_.size()) - 1));
                piece += (block == 0 || (titleEvery_ > 0 && block % titleEvery_ == 0))
                    ? metadataBlock("StreamTitle='" + name + "';")
                    : QByteArray(1, '\0');
            }
            open = LoopbackServer::send(socket, piece);
            std::this_thread::sleep_for(pause_);
        }
    }

    QByteArray audio_;
    int titleEvery_;
    std::chrono::milliseconds pause_;
    std::atomic<int> holdAfter_{-1};
    std::atomic<bool> released_{false};
    std::atomic<int> closeAfter_{-1};
    std::atomic<bool> noTitles_{false};
    QList<QByteArray> titles_;
    LoopbackServer server_; // last: its threads use the members above
};

// Runs the user-interface thread's events until done() or the time-out.
inline bool pumpUntil(const std::function<bool()>& done, int ms = 15000)
{
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

