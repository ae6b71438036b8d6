// The recorder's cost per minute of stream, as the engine's download thread
// pays it: 60 s of MPEG audio in 8 KiB blocks (a metadata interval), a title
// every 20 s, with Record off and the pre-record buffer off, on, or so small
// that it is full and drops old frames at every block, and with
// Record on (files written, flushed block by block, to a temporary folder).
#include "playback/Recorder.h"

#include <QByteArray>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kBlock = 8192;
constexpr int kSeconds = 60;

// MPEG-1 layer III frames at a bitrate, 44.1 kHz, padded as an encoder pads them.
QByteArray stream(int kbps)
{
    const int rateIndex = kbps == 320 ? 14 : 9;
    const qsizetype bytes = qsizetype(kbps) * 1000 / 8 * kSeconds;
    QByteArray out;
    out.reserve(bytes + 2000);
    long long owed = 0;
    for (int i = 0; out.size() < bytes; ++i) {
        owed += 144LL * kbps * 1000;
        const int length = int(owed / 44100);
        owed -= qint64(length) * 44100;
        const bool padded = length > 144 * kbps * 1000 / 44100;
        QByteArray frame("\xFF\xFB", 2);
        frame.append(char(rateIndex << 4 | (padded ? 2 : 0)));
        frame.append(char(0x00));
        frame.append(QByteArray(length - 4, char(0x11 + i % 7)));
        out += frame;
    }
    return out;
}

enum Mode { RecordOffPrerecordOff, RecordOffPrerecordOn, RecordOffPrerecordFull, RecordOn };

void BM_RecorderMinuteOfStream(benchmark::State& state)
{
    const int kbps = int(state.range(0));
    const auto mode = Mode(state.range(1));
    const QByteArray audio = stream(kbps);
    const qsizetype titleBytes = qsizetype(kbps) * 1000 / 8 * 20;
    QTemporaryDir folder;
    int run = 0;
    for (auto _ : state) {
        Recorder recorder;
        recorder.setFolder(folder.path());
        recorder.setPrerecordSeconds(mode == RecordOffPrerecordOn ? 300 : (mode == RecordOffPrerecordFull ? 5 : 0));
        recorder.setRecording(mode == RecordOn);
        recorder.beginStream();
        recorder.setBitrate(QByteArray::number(kbps));
        for (qsizetype at = 0; at < audio.size(); at += kBlock) {
            if (at % titleBytes < kBlock)
                recorder.readmeta("StreamTitle='Run " + QByteArray::number(run) + " title " + QByteArray::number(at / titleBytes) + "';");
            recorder.downloadproc(audio.constData() + at, std::min<qsizetype>(kBlock, audio.size() - at));
        }
        recorder.close();
        ++run;
        state.PauseTiming();
        for (const QString& name : QDir(folder.path()).entryList(QDir::Files))
            QFile::remove(folder.filePath(name));
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * audio.size());
    static const char* const names[] = {"record off, prerecord off", "record off, prerecord on",
                                         "record off, prerecord 5 s (full: old frames go)", "record on"};
    state.SetLabel(names[mode]);
}
BENCHMARK(BM_RecorderMinuteOfStream)
    ->ArgsProduct({{128, 320}, {RecordOffPrerecordOff, RecordOffPrerecordOn, RecordOffPrerecordFull, RecordOn}})
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
