// The engine's download callback reports an error while the user-interface
// thread frees its stream, and then the engine. The engine waits for a
// running callback before a free returns, so a report that waited for the
// user-interface thread would hang both; the report is handed over instead
// and arrives afterwards, in order.
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef REAL_ENGINE
namespace {
// Serves one MP3 tone to every connection, a little at a time, from a
// thread of its own: the test's own thread is busy freeing streams.
class TrickleServer {
public:
    explicit TrickleServer(QByteArray audio) : audio_(std::move(audio))
    {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(listener_, 16) != 0
            || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~TrickleServer()
    {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        ::close(listener_);
        if (thread_.joinable())
            thread_.join();
        for (std::thread& client : clients_)
            client.join();
    }
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(port_) + "/tone.mp3"; }
    bool isListening() const { return port_ != 0; }

private:
    void serve()
    {
        while (!stopping_) {
            const int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0)
                return;
            clients_.emplace_back([this, client] { answer(client); });
        }
    }
    void answer(int client)
    {
        char request[4096];
        (void)::recv(client, request, sizeof(request), 0);
        const QByteArray head = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";
        bool open = ::send(client, head.constData(), size_t(head.size()), MSG_NOSIGNAL) > 0;
        for (qsizetype at = 0; open && !stopping_ && at < audio_.size(); at += kBlock) {
            const qsizetype length = std::min<qsizetype>(kBlock, audio_.size() - at);
            open = ::send(client, audio_.constData() + at, size_t(length), MSG_NOSIGNAL) > 0;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ::close(client);
    }

    static constexpr qsizetype kBlock = 2048;
    QByteArray audio_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    std::vector<std::thread> clients_;
};

QByteArray mp3Tone()
{
    QFile file(QStringLiteral(MP3_TONE));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the callback sees; it reports every block as a failure.
struct CallbackState {
    std::atomic<int> blocks{0};
};

void reportEveryBlock(const void*, DWORD, void* user)
{
    auto* state = static_cast<CallbackState*>(user);
    const int block = ++state->blocks;
    basserror(QStringLiteral("Recording stopped at block %1").arg(block));
    std::this_thread::sleep_for(std::chrono::milliseconds(1)); // still in the callback while the free begins
}

bool waitForBlocks(const CallbackState& state, int count)
{
    QDeadlineTimer deadline(10000);
    while (state.blocks < count && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(1)); // no events: this thread is "busy"
    return state.blocks >= count;
}
} // namespace

TEST(EngineCallback, FreeingTheStreamAndTheEngineWhileTheCallbackReportsNeverHangs)
{
    const QByteArray tone = mp3Tone();
    ASSERT_GT(tone.size(), 100000);
    TrickleServer server(tone);
    ASSERT_TRUE(server.isListening());

    setenv("TUNELARK_AUDIO_OUTPUT", "null", 1);
    AudioLibrary& engine = audioLibrary();
    ASSERT_TRUE(engine.load(QString::fromLocal8Bit(REAL_ENGINE))) << engine.loadError().toStdString();
    ASSERT_TRUE(engine.BASS_Init(-1, 44100, 0, nullptr, nullptr));

    QStringList shown; // the user-interface thread's view of the reports
    setMessageSink([&shown](const QString& text, const QString&, MessageIcon) { shown.append(text); });

    constexpr int kStreams = 5;
    std::vector<CallbackState> states(kStreams + 1);
    for (int i = 0; i < kStreams; ++i) {
        const HSTREAM stream = engine.BASS_StreamCreateURL(server.url().constData(), 0, 0, reportEveryBlock, &states[size_t(i)]);
        ASSERT_NE(stream, 0u) << "open " << i << " failed with " << engine.errorCode();
        ASSERT_TRUE(waitForBlocks(states[size_t(i)], 3));
        EXPECT_TRUE(engine.BASS_StreamFree(stream)); // returns while the callback has its report out
    }
    const int reportedBeforeTheEnd = [&] {
        int sum = 0;
        for (const CallbackState& state : states)
            sum += state.blocks;
        return sum;
    }();

    // The engine itself, with a stream whose callback is reporting.
    CallbackState& last = states[kStreams];
    ASSERT_NE(engine.BASS_StreamCreateURL(server.url().constData(), 0, 0, reportEveryBlock, &last), 0u);
    ASSERT_TRUE(waitForBlocks(last, 3));
    freeAudioLibrary();
    const int lastBlocks = last.blocks;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(last.blocks, lastBlocks) << "no callback after the engine is freed";

    // Only now does the user-interface thread look at its queue.
    QDeadlineTimer deadline(10000);
    while (shown.size() < reportedBeforeTheEnd + lastBlocks && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    setMessageSink({});
    ASSERT_EQ(shown.size(), reportedBeforeTheEnd + lastBlocks);
    EXPECT_TRUE(shown.first().startsWith(QStringLiteral("Recording stopped at block 1\r\n\r\nError Code : ")))
        << shown.first().toStdString();
    // One stream's reports arrive in the order its callback made them.
    int previous = 0;
    for (int i = 0; i < states[0].blocks; ++i) {
        const int block = shown[i].section(u' ', 4, 4).section(u'\r', 0, 0).toInt();
        EXPECT_EQ(block, previous + 1);
        previous = block;
    }
}
#endif
