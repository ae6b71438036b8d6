#pragma once
// A TCP server on 127.0.0.1 that runs on threads of its own (one accepting,
// one per connection), so a test may keep its own thread busy, or inside the
// engine, while the server answers. Plain sockets: no Qt event loop needed.

#include <QByteArray>

#include <atomic>
#include <functional>
#include <thread>
#include <vector>

class LoopbackServer {
public:
    // answer(socket, stopping) serves one connection; the socket is closed
    // when it returns. It should return soon once stopping is set.
    using Answer = std::function<void(int socket, const std::atomic<bool>& stopping)>;

    explicit LoopbackServer(Answer answer);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    bool isListening() const { return port_ != 0; }
    int port() const { return port_; }

    // The request head a client sent (up to 4 KB), read at the start of an answer.
    static QByteArray readRequest(int socket);
    // False once the peer is gone.
    static bool send(int socket, const QByteArray& bytes);

private:
    void acceptLoop();

    Answer answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptor_;
    std::vector<std::thread> connections_;
};
