// The engine's download callback reports an error while the user-interface
// thread frees its stream, and then the engine. The engine waits for a
// running callback before a free returns, so a report that waited for the
// user-interface thread would hang both; the report is handed over instead
// and arrives afterwards, in order.
#include "core/Globals.h"
#include "platform/MessageBox.h"
#include "playback/AudioLibrary.h"
#include "playback/BassSetup.h"
#include "tests/support/LoopbackServer.h"
#include "RealEngine.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#ifdef REAL_ENGINE
namespace {
// Serves one MP3 tone to every connection, a little at a time, from
// threads of its own: the test's own thread is busy freeing streams.
class TrickleServer {
public:
    explicit TrickleServer(QByteArray audio)
        : audio_(std::move(audio)), server_([this](int socket, const std::atomic<bool>& stopping) {
              answer(socket, stopping);
          })
    {
    }
    QByteArray url() const { return "http://127.0.0.1:" + QByteArray::number(server_.port()) + "/tone.mp3"; }
    bool isListening() const { return server_.isListening(); }

private:
    void answer(int socket, const std::atomic<bool>& stopping)
    {
        LoopbackServer::readRequest(socket);
        bool open = LoopbackServer::send(socket, "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
        for (qsizetype at = 0; open && !stopping && at < audio_.size(); at += kBlock) {
            open = LoopbackServer::send(socket, audio_.mid(at, kBlock));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    static constexpr qsizetype kBlock = 2048;
    QByteArray audio_;
    LoopbackServer server_;
};

// The user-interface thread's view of the reports.
class ShownTexts : public Messages {
public:
    void show(const QString& text, const QString&, MessageIcon) override { texts.append(text); }
    QStringList texts;
};

// What the callback sees; it reports every block as a failure.
struct CallbackState {
    std::atomic<int> blocks{0};
    Messages* messages = nullptr;
};

void reportEveryBlock(const void*, DWORD, void* user)
{
    auto* state = static_cast<CallbackState*>(user);
    const int block = ++state->blocks;
    basserror(*state->messages, QStringLiteral("Recording stopped at block %1").arg(block));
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

    ShownTexts onUiThread;
    UiThreadMessages messages(onUiThread);
    const QStringList& shown = onUiThread.texts;

    constexpr int kStreams = 5;
    std::vector<CallbackState> states(kStreams + 1);
    for (CallbackState& state : states)
        state.messages = &messages;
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
