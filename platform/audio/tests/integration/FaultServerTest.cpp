// The engine against a server that misbehaves: errors, odd ICY answers,
// metadata in awkward shapes, bad bytes. Nothing may crash or hang it.
#include "EngineTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <sstream>
#include <thread>

using namespace tlt;

namespace {

class FaultServerStream : public ::testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<FaultServer>(); }
    static void TearDownTestSuite() { server.reset(); }
    void SetUp() override
    {
        ASSERT_TRUE(server->running()) << "fault server did not start (TUNELARK_FAULT_SERVER)";
        ASSERT_TRUE(engine.initialised()) << "BASS_Init error " << BASS_ErrorGetCode();
    }

    // Opens, plays until the download has ended, frees; false when it
    // never ended.
    static bool playToEnd(HSTREAM stream, const StreamCapture& capture, std::chrono::milliseconds timeout = 30s)
    {
        BASS_ChannelPlay(stream, 0);
        const bool ended = waitFor([&] { return capture.ended(); }, timeout);
        BASS_StreamFree(stream);
        return ended;
    }

    static std::unique_ptr<FaultServer> server;
    EngineSession engine{10000}; // room for the whole tone, so downloads do not wait for playback
};
std::unique_ptr<FaultServer> FaultServerStream::server;

std::string hex(const std::string& bytes)
{
    std::string out;
    char pair[3];
    for (unsigned char c : bytes) {
        std::snprintf(pair, sizeof pair, "%02x", c);
        out += pair;
    }
    return out;
}

// The titles a player sees: the current one after opening, then each one the
// sync reports; consecutive repeats and empty titles left out.
std::vector<std::string> seenTitles(const StreamCapture& capture, const std::string& atOpen)
{
    std::vector<std::string> titles;
    if (!atOpen.empty())
        titles.push_back(atOpen);
    for (const std::string& title : capture.titles())
        if (!title.empty() && (titles.empty() || titles.back() != title))
            titles.push_back(title);
    return titles;
}

std::string currentTitle(HSTREAM stream)
{
    const char* meta = BASS_ChannelGetTags(stream, BASS_TAG_META);
    return meta ? streamTitle(meta) : std::string();
}

// True when seen is a non-empty tail of sent: what was missed went by
// before the player could listen, and nothing comes out of order.
bool isTailOf(const std::vector<std::string>& seen, const std::vector<std::string>& sent)
{
    return !seen.empty() && seen.size() <= sent.size() && std::equal(seen.rbegin(), seen.rend(), sent.rbegin());
}

struct MetadataCase {
    const char* name;
    const char* query;
    std::vector<std::string> titles;
};

TEST_F(FaultServerStream, DownloadEqualsServedAudioLessMetadataAndTitlesArrive)
{
    const MetadataCase cases[] = {
        {"whole blocks", "metaint=8000&titles=A|B|C|D&rate=32000", {"A", "B", "C", "D"}},
        {"blocks split across packets", "metaint=5000&titles=One|Two|Three&split=1&rate=32000", {"One", "Two", "Three"}},
        {"length-0 blocks between titles", "metaint=3000&titles=X||Y&after=zero", {"X", "Y"}},
        {"odd interval, titles with quotes and UTF-8", "metaint=999&titles=it's|Ünïcode", {"it's", "Ünïcode"}},
        {"no metadata", "", {}},
    };
    const std::vector<unsigned char> tone = readFile(server->tonePath());
    ASSERT_GT(tone.size(), 40000u);
    for (const MetadataCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture capture;
        const HSTREAM stream = openStream(server->url(std::string("/mp3?") + c.query), capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        const std::string atOpen = currentTitle(stream);
        EXPECT_TRUE(playToEnd(stream, capture));
        EXPECT_TRUE(capture.bytes() == tone) << capture.byteCount() << " bytes of " << tone.size();
        const std::vector<std::string> seen = seenTitles(capture, atOpen);
        if (c.titles.empty())
            EXPECT_TRUE(seen.empty());
        else
            EXPECT_TRUE(isTailOf(seen, c.titles)) << ::testing::PrintToString(seen);
    }
}

TEST_F(FaultServerStream, IcyAnswerPlaysWithItsStatusLineAndHeaders)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/mp3?icy=1&metaint=8000&titles=Icy"), capture);
    const std::string atOpen = currentTitle(stream);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    const std::vector<std::string> headers = tagList(BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    EXPECT_NE(std::find(headers.begin(), headers.end(), "icy-name:Fault Server"), headers.end());
    EXPECT_NE(std::find(headers.begin(), headers.end(), "icy-br:128"), headers.end());
    ASSERT_FALSE(capture.statusLines().empty());
    EXPECT_EQ(capture.statusLines().front(), "ICY 200 OK");
    EXPECT_TRUE(playToEnd(stream, capture));
    EXPECT_EQ(seenTitles(capture, atOpen), std::vector<std::string>{"Icy"});
}

TEST_F(FaultServerStream, HeaderValuesKeepTheirSpacesAndCase)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/mp3?header=ICY-NAME:%20Shouted&header=icy-url:%20x"), capture);
    ASSERT_NE(stream, 0u);
    const std::vector<std::string> headers = tagList(BASS_ChannelGetTags(stream, BASS_TAG_ICY));
    EXPECT_NE(std::find(headers.begin(), headers.end(), "ICY-NAME: Shouted"), headers.end());
    EXPECT_NE(std::find(headers.begin(), headers.end(), "icy-url: x"), headers.end());
    BASS_StreamFree(stream);
}

TEST_F(FaultServerStream, RedirectIsFollowed)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/redirect"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    EXPECT_TRUE(playToEnd(stream, capture));
    EXPECT_EQ(capture.byteCount(), readFile(server->tonePath()).size());
}

TEST_F(FaultServerStream, CloseInMidStreamEndsTheDownload)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/mp3?cut=20000"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    EXPECT_TRUE(playToEnd(stream, capture));
    EXPECT_EQ(capture.byteCount(), 20000u);
}

TEST_F(FaultServerStream, StallAfterAudioEndsTheDownloadWithinTheTimeOut)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/mp3?stall=20000"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    EXPECT_TRUE(playToEnd(stream, capture, 90s)) << "a stalled download never ended";
}

TEST_F(FaultServerStream, DownloadEndingBeforeTheBufferFillsEndsThePlayersWait)
{
    // The buffer holds 10 s; each body is a fraction of it. Polled as the
    // player does, without playing: once the download is over the end
    // position is what is left unplayed, so the progress passes 75.
    for (const char* cut : {"20000", "40000"}) {
        SCOPED_TRACE(cut);
        StreamCapture capture;
        const HSTREAM stream = openStream(server->url(std::string("/mp3?cut=") + cut), capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        ASSERT_TRUE(waitFor([&] { return capture.ended(); }));
        const DWORD end = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END);
        const DWORD downloaded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DOWNLOAD);
        const DWORD decoded = BASS_StreamGetFilePosition(stream, BASS_FILEPOS_DECODE);
        ASSERT_NE(end, 0xFFFFFFFFu) << "error " << BASS_ErrorGetCode();
        EXPECT_EQ(downloaded, DWORD(std::stoul(cut)));
        EXPECT_EQ(end, downloaded - decoded);
        EXPECT_GT(std::llround((double(downloaded) - double(decoded)) * 100 / end), 75);
        BASS_StreamFree(stream);
    }
}

TEST_F(FaultServerStream, FreeDuringAnOpenFailsTheOpen)
{
    // The headers come a second after the status line; BASS_Free in between
    // must not leave a stream playing on a released engine.
    StreamCapture capture;
    HSTREAM opened = 0;
    int code = BASS_OK;
    std::thread opener([&] {
        opened = openStream(server->url("/mp3?hold=1"), capture);
        code = BASS_ErrorGetCode();
    });
    EXPECT_TRUE(waitFor([&] { return !capture.statusLines().empty(); }));
    engine.free();
    opener.join();
    EXPECT_EQ(opened, 0u);
    EXPECT_EQ(code, BASS_ERROR_INIT);
    EXPECT_EQ(BASS_StreamGetFilePosition(opened, BASS_FILEPOS_END), 0xFFFFFFFFu);
}

// A download callback that frees its own stream, or the whole engine, once
// audio arrives after the open returned.
struct FreeFromCallback {
    bool wholeEngine = false;
    std::atomic<HSTREAM> handle{0};
    std::atomic<bool> started{false};
    std::atomic<bool> done{false};
    std::atomic<int> callsAfter{0};

    static void download(const void* buffer, DWORD length, void* user)
    {
        auto* self = static_cast<FreeFromCallback*>(user);
        if (self->done)
            ++self->callsAfter;
        const HSTREAM stream = self->handle;
        if (!buffer || length == 0 || !stream || self->started.exchange(true))
            return;
        self->wholeEngine ? BASS_Free() : BASS_StreamFree(stream);
        self->done = true;
    }
};

TEST_F(FaultServerStream, CallbackFreesItsStreamOrTheEngine)
{
    for (bool wholeEngine : {false, true}) {
        SCOPED_TRACE(wholeEngine ? "BASS_Free" : "BASS_StreamFree");
        FreeFromCallback callback;
        callback.wholeEngine = wholeEngine;
        const HSTREAM stream = BASS_StreamCreateURL(server->url("/mp3?rate=16000").c_str(), 0, BASS_STREAM_STATUS,
                                                    &FreeFromCallback::download, &callback);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        callback.handle = stream;
        BASS_ChannelPlay(stream, 0);
        ASSERT_TRUE(waitFor([&] { return callback.done.load(); }));
        EXPECT_EQ(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), 0xFFFFFFFFu);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_HANDLE);
        // The next open (or the session's end) finishes the freed stream.
        StreamCapture capture;
        const HSTREAM next = openStream(server->url("/mp3?cut=20000"), capture);
        EXPECT_EQ(next != 0, !wholeEngine) << "error " << BASS_ErrorGetCode();
        if (next)
            BASS_StreamFree(next);
        EXPECT_EQ(callback.callsAfter, 0);
    }
}

struct RefusedCase {
    const char* name;
    std::string path;
    int code; // expected error code; 0 = any
};

TEST_F(FaultServerStream, FailedOpensReturnZeroWithTheirCode)
{
    const RefusedCase cases[] = {
        {"404", "/status/404", BASS_ERROR_NOTFOUND},
        {"500", "/status/500", BASS_ERROR_FILEOPEN},
        {"redirect loop", "/redirect-loop", 0},
        {"silent server", "/silent", BASS_ERROR_TIMEOUT},
        {"stall right after the headers", "/mp3?stall=0", 0},
        {"garbage instead of headers", "/garbage-headers?seed=1", 0},
        {"garbage body", "/garbage-body?seed=2", BASS_ERROR_FORMAT},
        {"header line of megabytes", "/mp3?pad=3000000", BASS_ERROR_FILEOPEN},
        {"megabytes of header lines", "/mp3?padlines=30000", BASS_ERROR_FILEOPEN},
        {"connection closed at once", "/raw?hex=", 0},
        {"redirect to a file", "/raw?hex=" + hex("HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n"), 0},
        {"redirect to ftp", "/raw?hex=" + hex("HTTP/1.0 301 Moved\r\nLocation: ftp://127.0.0.1:1/x\r\n\r\n"), 0},
    };
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture capture;
        const HSTREAM stream = openStream(server->url(c.path), capture);
        EXPECT_EQ(stream, 0u);
        const int code = BASS_ErrorGetCode();
        if (c.code)
            EXPECT_EQ(code, c.code);
        else
            EXPECT_NE(code, BASS_OK);
        if (stream)
            BASS_StreamFree(stream);
    }
}

// A shorter time-out for the tests of slow servers; the engine's default again afterwards.
class ShortTimeOut {
public:
    explicit ShortTimeOut(DWORD ms) { BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, ms); }
    ~ShortTimeOut() { BASS_SetConfig(BASS_CONFIG_NET_TIMEOUT, 5000); }
};

TEST_F(FaultServerStream, ATrickleCountsAsAStallWhileOpeningAndWhilePlaying)
{
    ShortTimeOut timeout(2000);
    {
        SCOPED_TRACE("trickle from the first body byte: the open fails");
        StreamCapture capture;
        const HSTREAM stream = openStream(server->url("/mp3?trickle=0"), capture);
        EXPECT_EQ(stream, 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_TIMEOUT);
        if (stream)
            BASS_StreamFree(stream);
    }
    {
        SCOPED_TRACE("trickle after some audio: the download ends");
        StreamCapture capture;
        const HSTREAM stream = openStream(server->url("/mp3?trickle=20000"), capture);
        ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
        EXPECT_TRUE(playToEnd(stream, capture, 60s)) << "a trickling download never ended";
    }
}

// What a stream of this address plays into a WAV file of its own, played
// to its end.
struct PlayedTone {
    int error = 0;
    DWORD ctype = 0;
    DWORD freq = 0;
    DWORD chans = 0;
    WavFile wav;
};

PlayedTone playTone(const std::string& url, bool withAacPlugin)
{
    PlayedTone played;
    EngineSession session;
    if (withAacPlugin)
        BASS_PluginLoad(pluginPath().c_str(), 0);
    StreamCapture capture;
    const HSTREAM stream = openStream(url, capture);
    if (!stream) {
        played.error = BASS_ErrorGetCode();
        return played;
    }
    BASS_CHANNELINFO info{};
    BASS_ChannelGetInfo(stream, &info);
    played.ctype = info.ctype;
    played.freq = info.freq;
    played.chans = info.chans;
    BASS_ChannelPlay(stream, 0);
    waitFor([&] { return capture.ended(); });
    long size = -1;
    waitFor([&] { // until the output stops growing
        const long previous = size;
        std::this_thread::sleep_for(300ms);
        size = session.wavBytes();
        return size == previous;
    });
    BASS_StreamFree(stream);
    session.free();
    readWav(session.wavPath(), played.wav);
    return played;
}

double frequencyAt(const WavFile& wav, double fromSeconds, double seconds)
{
    return zeroCrossingFrequency(wav, std::size_t(fromSeconds * wav.sampleRate), std::size_t(seconds * wav.sampleRate));
}

struct Span {
    double from, to; // seconds
};

// Every quarter second but the first and the last holds the 440 Hz tone,
// and nothing is louder than it: a frame of noise would be. Quarters that
// touch a seam of the material (an encoder's silence at the start of a
// piece) are left out.
void expectCleanTone(const WavFile& wav, double seconds, const std::vector<Span>& seams = {})
{
    ASSERT_EQ(wav.sampleRate, 44100);
    ASSERT_EQ(wav.channels, 2);
    EXPECT_GE(wav.seconds(), seconds - 0.3);
    for (double at = 0.25; at + 0.5 <= wav.seconds(); at += 0.25) {
        if (std::none_of(seams.begin(), seams.end(), [&](Span s) { return at < s.to && at + 0.25 > s.from; })) {
            EXPECT_NEAR(frequencyAt(wav, at, 0.25), 440, 440 * 0.02) << "at " << at << " s";
        }
    }
    const auto loudest = std::max_element(wav.samples.begin(), wav.samples.end(),
                                          [](std::int16_t a, std::int16_t b) { return std::abs(a) < std::abs(b); });
    ASSERT_NE(loudest, wav.samples.end());
    EXPECT_LT(std::abs(*loudest), 8192) << "the tone peaks at 4096";
}

TEST_F(FaultServerStream, MpegStreamsOfEveryRateAndShapePlayTheirTone)
{
    engine.free(); // each case plays into a WAV file of its own
    const struct {
        const char* codec;
        DWORD ctype;
        DWORD freq;
        DWORD chans;
    } cases[] = {
        {"mp3", BASS_CTYPE_STREAM_MP3, 44100, 2},      {"mp3-48k", BASS_CTYPE_STREAM_MP3, 48000, 2},
        {"mp3-22k", BASS_CTYPE_STREAM_MP3, 22050, 2},  {"mp3-mono", BASS_CTYPE_STREAM_MP3, 44100, 1},
        {"mp2", BASS_CTYPE_STREAM_MP2, 44100, 2},      {"mp3-free", BASS_CTYPE_STREAM_MP3, 44100, 2},
        {"mp3-id3", BASS_CTYPE_STREAM_MP3, 44100, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.codec);
        const PlayedTone played = playTone(server->url(std::string("/mp3?codec=") + c.codec), false);
        ASSERT_EQ(played.error, 0);
        EXPECT_EQ(played.ctype, c.ctype);
        EXPECT_EQ(played.freq, c.freq);
        EXPECT_EQ(played.chans, c.chans);
        expectCleanTone(played.wav, 3.0);
    }
}

TEST_F(FaultServerStream, BrokenOrMislabelledMpegStreamsPlayTheirToneWithoutNoise)
{
    engine.free();
    const struct {
        const char* name;
        const char* query;
        double seconds;
        std::vector<Span> seams;
    } cases[] = {
        {"junk between frames", "codec=mp3-junk", 2.9, {}},
        {"MPEG 1 at 44.1 kHz, MPEG 2 at 22.05 kHz, MPEG 1 at 48 kHz", "codec=mp3-switch", 4.5,
         {{1.45, 1.8}, {3.05, 3.35}}},
        {"labelled as AAC", "codec=mp3&type=audio/aacp", 3.0, {}},
        {"labelled as Ogg", "codec=mp3&type=application/ogg", 3.0, {}},
        {"joined in mid-frame", "codec=mp3&skip=1001", 2.9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayedTone played = playTone(server->url(std::string("/mp3?") + c.query), false);
        ASSERT_EQ(played.error, 0);
        EXPECT_EQ(played.ctype, DWORD(BASS_CTYPE_STREAM_MP3));
        expectCleanTone(played.wav, c.seconds, c.seams);
    }
}

TEST_F(FaultServerStream, AContentTypeThatLiesFallsBackToTheBytes)
{
    engine.free(); // each case plays into a WAV file of its own
    const struct {
        const char* codec;
        const char* type;
        DWORD ctype;
    } cases[] = {
        {"aac", "audio/mpeg", BASS_CTYPE_STREAM_AAC},
        {"mp3", "application/ogg", BASS_CTYPE_STREAM_MP3},
        {"mp3", "audio/aacp", BASS_CTYPE_STREAM_MP3},
        {"ogg", "audio/mpeg", BASS_CTYPE_STREAM_OGG},
        {"mp3", "audio/flac", BASS_CTYPE_STREAM_MP3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.codec) + " served as " + c.type);
        const PlayedTone played = playTone(server->url(std::string("/mp3?codec=") + c.codec + "&type=" + c.type), true);
        ASSERT_EQ(played.error, 0);
        EXPECT_EQ(played.ctype, c.ctype);
        EXPECT_NEAR(frequencyAt(played.wav, 0.5, 1.0), 440, 440 * 0.01);
    }
    SCOPED_TRACE("AAC as audio/mpeg without the plug-in");
    EXPECT_EQ(playTone(server->url("/mp3?codec=aac&type=audio/mpeg"), false).error, BASS_ERROR_FORMAT);
}

// The player program run from an installation folder of its own that holds
// the engine and the given files.
struct FolderRun {
    std::vector<std::pair<int, unsigned>> opens; // error code and channel type per address
    std::vector<unsigned> decodedAtOpen, decoded; // bytes the decoder had taken at the open, after its second of play
    bool ffmpegMapped = true;
    bool curlMappedAtSetUp = true;
    bool curlMapped = false; // at the end
};

FolderRun runInFolder(const std::vector<std::string>& files, const std::vector<std::string>& arguments)
{
    namespace fs = std::filesystem;
    TemporaryFolder folder;
    std::vector<std::string> all = {TUNELARK_ENGINE_PLAYER, TUNELARK_ENGINE_LIBRARY};
    all.insert(all.end(), files.begin(), files.end());
    for (const std::string& file : all)
        fs::copy_file(file, fs::path(folder.path()) / fs::path(file).filename());
    std::vector<std::string> command = {folder.path() + "/" + fs::path(TUNELARK_ENGINE_PLAYER).filename().string()};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::string output;
    FolderRun run;
    EXPECT_EQ(runProgram(command, &output), 0) << output;
    std::istringstream lines(output);
    std::string first;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string address;
        int code = -1;
        unsigned ctype = 0, atOpen = 0, decoded = 0;
        words >> address >> code >> std::hex >> ctype >> std::dec >> atOpen >> decoded;
        if (address == "ffmpeg-mapped") {
            run.ffmpegMapped = code != 0;
        } else if (address == "curl-mapped") {
            (run.opens.empty() ? run.curlMappedAtSetUp : run.curlMapped) = code != 0;
        } else {
            run.opens.emplace_back(code, ctype);
            run.decodedAtOpen.push_back(atOpen);
            run.decoded.push_back(decoded);
        }
    }
    return run;
}

TEST_F(FaultServerStream, AProcessThatPlaysOnlyMpegNeverMapsFfmpeg)
{
    const std::string mp3 = server->url("/mp3?codec=mp3"), ogg = server->url("/mp3?codec=ogg");
    const FolderRun onlyMp3 = runInFolder({TUNELARK_DECODER_MODULE}, {mp3});
    ASSERT_EQ(onlyMp3.opens.size(), 1u);
    EXPECT_EQ(onlyMp3.opens[0], std::make_pair(0, unsigned(BASS_CTYPE_STREAM_MP3)));
    EXPECT_FALSE(onlyMp3.ffmpegMapped);
    const FolderRun thenOgg = runInFolder({TUNELARK_DECODER_MODULE}, {mp3, ogg});
    ASSERT_EQ(thenOgg.opens.size(), 2u);
    EXPECT_EQ(thenOgg.opens[1], std::make_pair(0, unsigned(BASS_CTYPE_STREAM_OGG)));
    EXPECT_TRUE(thenOgg.ffmpegMapped);
}

TEST_F(FaultServerStream, TheSetUpMapsNoLibcurlAndTheFirstStreamStillPlays)
{
    const FolderRun run = runInFolder({}, {server->url("/mp3?codec=mp3")});
    EXPECT_FALSE(run.curlMappedAtSetUp);
    ASSERT_EQ(run.opens.size(), 1u);
    EXPECT_EQ(run.opens[0], std::make_pair(0, unsigned(BASS_CTYPE_STREAM_MP3)));
    EXPECT_GT(run.decoded[0], run.decodedAtOpen[0]) << "it did not play";
    EXPECT_TRUE(run.curlMapped);
}

TEST_F(FaultServerStream, WithoutTheDecoderModuleOnlyMpegPlays)
{
    const FolderRun run = runInFolder({pluginPath()}, {"--plugin", std::filesystem::path(pluginPath()).filename().string(),
                                                       server->url("/mp3?codec=mp3"), server->url("/mp3?codec=mp2"),
                                                       server->url("/mp3?codec=ogg"), server->url("/mp3?codec=aac")});
    ASSERT_EQ(run.opens.size(), 4u);
    EXPECT_EQ(run.opens[0], std::make_pair(0, unsigned(BASS_CTYPE_STREAM_MP3)));
    EXPECT_EQ(run.opens[1], std::make_pair(0, unsigned(BASS_CTYPE_STREAM_MP2)));
    EXPECT_EQ(run.opens[2].first, BASS_ERROR_FORMAT);
    EXPECT_EQ(run.opens[3].first, BASS_ERROR_FORMAT);
    EXPECT_FALSE(run.ffmpegMapped);
}

// A stream whose server drops it while it plays, opened again with one try
// allowed, played to its end into a WAV file of its own.
struct OutageRun {
    std::vector<unsigned char> bytes;
    std::vector<std::string> statusLines;
    std::vector<std::pair<std::size_t, std::string>> titlesAt;
    std::chrono::milliseconds longestStill{0};
    WavFile wav;
};

OutageRun playThroughAnOutage(const std::string& url)
{
    OutageRun run;
    EngineSession session(0, 1);
    StreamCapture capture;
    const HSTREAM stream = openStream(url, capture);
    EXPECT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    if (!stream)
        return run;
    {
        GrowthWatch watch([&] { return session.wavBytes(); });
        BASS_ChannelPlay(stream, 0);
        EXPECT_TRUE(waitFor([&] { return capture.ended(); }, 60s));
        EXPECT_TRUE(waitFor([&] { return BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END) == 0xFFFFFFFFu; }));
        std::this_thread::sleep_for(500ms); // the last decoded audio goes out
        run.longestStill = watch.longestStill();
    }
    BASS_StreamFree(stream);
    session.free();
    run.bytes = capture.bytes();
    run.statusLines = capture.statusLines();
    run.titlesAt = capture.titlesAt();
    EXPECT_TRUE(readWav(session.wavPath(), run.wav));
    return run;
}

std::string onceKey()
{
    static int run = 0;
    return std::to_string(::getpid()) + "-" + std::to_string(run++);
}

TEST_F(FaultServerStream, ADroppedStreamIsReopenedAndPlaysOnWithOneStatusLine)
{
    engine.free();
    ShortTimeOut timeout(2000);
    // The next connection brings another stream (a restarted source): the
    // same tone, encoded anew at 48 kHz.
    const std::vector<unsigned char> tone = readFile(server->tonePath());
    const std::vector<unsigned char> next = readFile(std::filesystem::path(server->tonePath()).parent_path() / "mp3-48k.mpa");
    ASSERT_FALSE(next.empty());
    const struct {
        const char* name;
        const char* query; // of the first connection
    } outages[] = {
        {"server closes", "cut=30000&rate=32000"},
        {"server stalls", "stall=30000&rate=32000"},
        {"server trickles", "trickle=30000&rate=32000"},
    };
    for (const auto& outage : outages) {
        SCOPED_TRACE(outage.name);
        const OutageRun run = playThroughAnOutage(
            server->url(std::string("/mp3?") + outage.query + "&once=" + onceKey() + "&thencodec=mp3-48k"));
        EXPECT_LT(run.longestStill, 2000ms) << "audio did not resume soon enough";
        EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "reconnected"), 1);
        EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "HTTP/1.0 200 OK"), 1);
        // One run of bytes with one end, so a recorder writes them to one
        // file: what the first connection brought (a trickle some bytes
        // more), then the whole new stream.
        ASSERT_GE(run.bytes.size(), 30000 + next.size());
        const std::size_t first = run.bytes.size() - next.size();
        EXPECT_LE(first, 30000u + 64);
        EXPECT_TRUE(std::equal(run.bytes.begin(), run.bytes.begin() + std::ptrdiff_t(first), tone.begin()));
        EXPECT_TRUE(std::equal(run.bytes.begin() + std::ptrdiff_t(first), run.bytes.end(), next.begin()));
        EXPECT_GE(run.wav.seconds(), 30000.0 / 16000 + 3.0 - 0.5); // both pieces played
        expectCleanTone(run.wav, run.wav.seconds(), {{1.7, 2.1}});
    }
}

TEST_F(FaultServerStream, AReopenedStreamThatRepeatsWhatCameLastGoesOnWithoutARepeat)
{
    // As Icecast's burst does, the new answer begins 8000 bytes before
    // where the old one ended, or a server begins its file again: what
    // was heard is handed on once.
    engine.free();
    ShortTimeOut timeout(2000);
    const std::vector<unsigned char> tone = readFile(server->tonePath());
    for (const char* query : {"cut=30000&rate=32000&then=resume&resume=8000",
                              "stall=30000&rate=32000&then=resume&resume=8000", "cut=30000&rate=32000&then=full"}) {
        SCOPED_TRACE(query);
        const OutageRun run = playThroughAnOutage(server->url(std::string("/mp3?") + query + "&once=" + onceKey()));
        EXPECT_LT(run.longestStill, 2000ms) << "audio did not resume soon enough";
        EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "reconnected"), 1);
        EXPECT_TRUE(run.bytes == tone) << run.bytes.size() << " bytes for " << tone.size();
        expectCleanTone(run.wav, 3.0);
    }
}

TEST_F(FaultServerStream, TitlesOfAReopenedStreamComeWhereTheyAreInItsAudio)
{
    // A title every 1000 bytes, "T<n>" after the n-th thousand of each
    // connection; the second one is another stream, whose first bytes are
    // held until they are known to be new: its titles still come between
    // the bytes they came between, so a recorder cuts its files there.
    engine.free();
    ShortTimeOut timeout(2000);
    std::string titles;
    for (int n = 1; n <= 60; ++n)
        titles += (n > 1 ? "|T" : "T") + std::to_string(n);
    const OutageRun run = playThroughAnOutage(server->url("/mp3?metaint=1000&titles=" + titles +
                                                          "&cut=30000&rate=32000&once=" + onceKey() + "&thencodec=mp3-48k"));
    EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "reconnected"), 1);
    ASSERT_GT(run.titlesAt.size(), 35u);
    std::size_t sinceReconnect = 0;
    for (std::size_t i = 0; i < run.titlesAt.size(); ++i) {
        const auto& [at, title] = run.titlesAt[i];
        if (i > 0 && title == "T1")
            sinceReconnect = 30000;
        const std::size_t n = std::stoul(title.substr(1));
        EXPECT_EQ(at, sinceReconnect + 1000 * n) << title << ", metadata " << i;
    }
    EXPECT_EQ(sinceReconnect, 30000u) << "the second connection's titles came";
}

TEST_F(FaultServerStream, AReopenedStreamThatOnlyRepeatsWhatWasHeardSaysSoAndEnds)
{
    // A server that starts its stream from the beginning again on every
    // connection, and one whose burst repeats the tail: each new connection
    // ends within what was heard. The repeat is left out, nothing is heard
    // or recorded twice, the player is told, and the stream ends.
    engine.free();
    ShortTimeOut timeout(2000);
    const std::vector<unsigned char> tone = readFile(server->tonePath());
    const std::vector<unsigned char> heard(tone.begin(), tone.begin() + 30000);
    const std::string every = "cut=30000&rate=32000";
    for (const std::string& query : {every, every + "&once=" + onceKey() + "&thencut=20000",
                                     every + "&once=" + onceKey() + "&then=resume&resume=8000&thencut=5000"}) {
        SCOPED_TRACE(query);
        const OutageRun run = playThroughAnOutage(server->url("/mp3?" + query));
        EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "reconnected"), 1);
        EXPECT_EQ(std::count(run.statusLines.begin(), run.statusLines.end(), "no new audio"), 1);
        EXPECT_TRUE(run.bytes == heard) << run.bytes.size() << " bytes for " << heard.size();
        expectCleanTone(run.wav, 30000.0 / 16000);
        EXPECT_LE(run.wav.seconds(), 30000.0 / 16000 + 0.3) << "a repeat was played";
    }
}

TEST_F(FaultServerStream, ARepeatThatComesSlowerThanItPlaysIsToldAndTheStreamGoesOnAfterIt)
{
    // The server starts again from the beginning, at half the tone's rate:
    // the player runs dry long before the repeat is over.
    engine.free();
    ShortTimeOut timeout(2000);
    const std::vector<unsigned char> tone = readFile(server->tonePath());
    const OutageRun run = playThroughAnOutage(
        server->url("/mp3?cut=30000&rate=32000&then=full&thenrate=8000&once=" + onceKey()));
    const std::vector<std::string> expectedLines = {"reconnected", "no new audio"};
    std::vector<std::string> lines;
    std::copy_if(run.statusLines.begin(), run.statusLines.end(), std::back_inserter(lines),
                 [](const std::string& line) { return line == "reconnected" || line == "no new audio"; });
    EXPECT_EQ(lines, expectedLines);
    EXPECT_TRUE(run.bytes == tone) << run.bytes.size() << " bytes for " << tone.size();
    expectCleanTone(run.wav, 3.0);
}

TEST_F(FaultServerStream, AStreamWhoseEveryTryFailsEndsAfterTheLast)
{
    engine.free();
    EngineSession session(0, 3);
    StreamCapture capture;
    const std::string key = std::to_string(::getpid()) + "-gone";
    const HSTREAM stream = openStream(server->url("/mp3?cut=20000&once=" + key + "&then=404"), capture);
    ASSERT_NE(stream, 0u) << "error " << BASS_ErrorGetCode();
    BASS_ChannelPlay(stream, 0);
    EXPECT_TRUE(waitFor([&] { return capture.ended(); }, 60s));
    BASS_StreamFree(stream);
    const std::vector<std::string> lines = capture.statusLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "reconnected"), 0);
    EXPECT_EQ(capture.byteCount(), 20000u);
}

TEST_F(FaultServerStream, OnlyHttpAndHttpsAddressesAreOpened)
{
    const char* refused[] = {
        "file:///etc/passwd", "/etc/passwd", "tmpdata.pls", "ftp://127.0.0.1:1/x",
        "data:audio/mpeg;base64,AAAA", "", "http//127.0.0.1/x",
    };
    for (const char* url : refused) {
        SCOPED_TRACE(url);
        StreamCapture capture;
        EXPECT_EQ(openStream(url, capture), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);
    }
    EXPECT_EQ(BASS_StreamCreateURL(nullptr, 0, BASS_STREAM_STATUS, nullptr, nullptr), 0u);
    EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_ILLPARAM);

    // Both schemes are tried: a closed port fails as a connection, not as a refusal.
    for (const char* scheme : {"http", "https"}) {
        SCOPED_TRACE(scheme);
        StreamCapture capture;
        EXPECT_EQ(openStream(std::string(scheme) + "://127.0.0.1:1/x", capture), 0u);
        EXPECT_EQ(BASS_ErrorGetCode(), BASS_ERROR_FILEOPEN);
    }
}

// Bad answers must end with an error or a stream that ends; the sanitizer
// builds turn any memory fault here into a failure.
TEST_F(FaultServerStream, MalformedAnswersNeverCrashOrHang)
{
    const std::string ok = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n";
    const struct {
        const char* name;
        std::string head;
        int toneBytes;
    } cases[] = {
        {"headers never end", ok, 0},
        {"negative metaint", ok + "icy-metaint:-5\r\n\r\n", 30000},
        {"huge metaint", ok + "icy-metaint:99999999999999\r\n\r\n", 30000},
        {"metaint of one byte", ok + "icy-metaint:1\r\n\r\n", 30000},
        {"metaint not a number", ok + "icy-metaint:abc\r\n\r\n", 30000},
        {"NUL in a header", ok + std::string("icy-name:a\0b\r\n\r\n", 16), 30000},
        {"very long header line", ok + "icy-name:" + std::string(200000, 'x') + "\r\n\r\n", 30000},
        {"many header lines", ok + [] { std::string s; for (int i = 0; i < 5000; ++i) s += "x-h" + std::to_string(i) + ": v\r\n"; return s; }() + "\r\n", 30000},
        {"status line only", "HTTP/1.0 200 OK\r\n\r\n", 30000},
        {"no status line", "icy-name:x\r\n\r\n", 30000},
        {"bad chunked body", "HTTP/1.1 200 OK\r\nContent-Type: audio/mpeg\r\nTransfer-Encoding: chunked\r\n\r\nzz\r\n", 30000},
        {"short content length", ok + "Content-Length: 10\r\n\r\n", 30000},
        {"tiny body", ok + "\r\n", 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StreamCapture capture;
        const HSTREAM stream =
            openStream(server->url("/raw?hex=" + hex(c.head) + "&tone=" + std::to_string(c.toneBytes)), capture);
        if (!stream)
            EXPECT_NE(BASS_ErrorGetCode(), BASS_OK);
        else
            EXPECT_TRUE(playToEnd(stream, capture));
    }
    for (int seed = 3; seed < 8; ++seed) {
        SCOPED_TRACE(seed);
        for (const char* path : {"/garbage-headers?seed=", "/garbage-body?seed="}) {
            StreamCapture capture;
            const HSTREAM stream = openStream(server->url(path + std::to_string(seed)), capture);
            EXPECT_EQ(stream, 0u);
            if (stream)
                BASS_StreamFree(stream);
        }
    }
}

TEST_F(FaultServerStream, FreedStreamHandlesAreHarmless)
{
    StreamCapture capture;
    const HSTREAM stream = openStream(server->url("/mp3?cut=20000"), capture);
    ASSERT_NE(stream, 0u);
    EXPECT_TRUE(BASS_StreamFree(stream));
    EXPECT_FALSE(BASS_StreamFree(stream));
    EXPECT_FALSE(BASS_StreamFree(0));
    EXPECT_EQ(BASS_StreamGetFilePosition(stream, BASS_FILEPOS_END), 0xFFFFFFFFu);
    EXPECT_EQ(BASS_ChannelGetTags(stream, BASS_TAG_ICY), nullptr);
    EXPECT_FALSE(BASS_ChannelPlay(stream, 0));
}

} // namespace
