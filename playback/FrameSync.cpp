#include "playback/FrameSync.h"

#include <array>
#include <optional>

namespace {
// kbit/s by [version is MPEG-1][layer 1..3][index 1..14].
constexpr std::array<std::array<int, 15>, 3> kMpeg1Rates = {{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
}};
constexpr std::array<std::array<int, 15>, 3> kMpeg2Rates = {{
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
}};
constexpr std::array<int, 3> kMpeg1Rate = {44100, 48000, 32000};

constexpr int kOggHeader = 27;

// Fields that stay the same from frame to frame of one stream.
bool sameMpegStream(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && (a[1] & 0xFE) == (b[1] & 0xFE) && (a[2] & 0x0C) == (b[2] & 0x0C);
}

bool sameAdtsStream(const unsigned char* a, const unsigned char* b)
{
    return a[0] == b[0] && (a[1] & 0xF6) == (b[1] & 0xF6) && (a[2] & 0xFC) == (b[2] & 0xFC);
}

int oggPageLength(const unsigned char* data, qsizetype available)
{
    if (available < kOggHeader)
        return -1;
    if (data[0] != 'O' || data[1] != 'g' || data[2] != 'g' || data[3] != 'S' || data[4] != 0)
        return 0;
    const int segments = data[26];
    if (available < kOggHeader + segments)
        return -1;
    int length = kOggHeader + segments;
    for (int i = 0; i < segments; ++i)
        length += data[kOggHeader + i];
    return length;
}
} // namespace

QString recordingExtension(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Adts: return QStringLiteral(".aac");
    case StreamKind::Ogg: return QStringLiteral(".ogg");
    case StreamKind::Mpeg:
    case StreamKind::Unknown: break;
    }
    return QStringLiteral(".mp3");
}

namespace {
struct MpegHeader {
    int layer = 0;
    bool mpeg1 = false;
    int kbps = 0;
    int sampleRate = 0;
    int padding = 0;
};

std::optional<MpegHeader> mpegHeader(const unsigned char* h)
{
    if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0)
        return std::nullopt;
    const int version = (h[1] >> 3) & 3; // 0 MPEG-2.5, 1 reserved, 2 MPEG-2, 3 MPEG-1
    const int layerBits = (h[1] >> 1) & 3; // 3 layer I, 2 layer II, 1 layer III
    const int rateIndex = h[2] >> 4;
    const int srIndex = (h[2] >> 2) & 3;
    if (version == 1 || layerBits == 0 || rateIndex == 0 || rateIndex == 15 || srIndex == 3)
        return std::nullopt;
    MpegHeader header;
    header.layer = 4 - layerBits;
    header.mpeg1 = version == 3;
    header.kbps = (header.mpeg1 ? kMpeg1Rates : kMpeg2Rates)[size_t(header.layer - 1)][size_t(rateIndex)];
    header.sampleRate = kMpeg1Rate[size_t(srIndex)];
    if (version == 2)
        header.sampleRate /= 2;
    else if (version == 0)
        header.sampleRate /= 4;
    header.padding = (h[2] >> 1) & 1;
    return header;
}

constexpr int kAdtsRates[13] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350};
constexpr int kAdtsFrameSamples = 1024;
} // namespace

int mpegFrameLength(const unsigned char* h)
{
    const std::optional<MpegHeader> header = mpegHeader(h);
    if (!header)
        return 0;
    const int bitrate = header->kbps * 1000;
    if (header->layer == 1)
        return (12 * bitrate / header->sampleRate + header->padding) * 4;
    if (header->layer == 3 && !header->mpeg1)
        return 72 * bitrate / header->sampleRate + header->padding;
    return 144 * bitrate / header->sampleRate + header->padding;
}

int adtsFrameLength(const unsigned char* h)
{
    if (h[0] != 0xFF || (h[1] & 0xF6) != 0xF0)
        return 0;
    if (((h[2] >> 2) & 0x0F) > 12)
        return 0;
    const int length = ((h[3] & 0x03) << 11) | (h[4] << 3) | (h[5] >> 5);
    const int header = (h[1] & 1) ? 7 : 9;
    return length > header ? length : 0;
}

int frameLengthAt(StreamKind kind, const unsigned char* data, qsizetype available)
{
    switch (kind) {
    case StreamKind::Ogg: return oggPageLength(data, available);
    case StreamKind::Adts: return available < 7 ? -1 : adtsFrameLength(data);
    case StreamKind::Mpeg: return available < 4 ? -1 : mpegFrameLength(data);
    case StreamKind::Unknown: break;
    }
    return 0;
}

int headerKbps(StreamKind kind, const unsigned char* data, qsizetype available)
{
    if (kind == StreamKind::Mpeg && available >= 4) {
        const std::optional<MpegHeader> header = mpegHeader(data);
        return header ? header->kbps : 0;
    }
    if (kind == StreamKind::Adts && available >= 7) {
        const int length = adtsFrameLength(data);
        const int sampleRate = kAdtsRates[(data[2] >> 2) & 0x0F];
        return length > 0 ? int(qint64(length) * 8 * sampleRate / kAdtsFrameSamples / 1000) : 0;
    }
    return 0;
}

void FrameSync::resetStream()
{
    kind_ = StreamKind::Unknown;
    resetFile();
}

void FrameSync::resetFile()
{
    pending_.clear();
}

FrameSync::Verdict FrameSync::frameChainAt(qsizetype at, StreamKind kind) const
{
    const auto* data = reinterpret_cast<const unsigned char*>(pending_.constData());
    const qsizetype available = pending_.size() - at;
    const unsigned char* first = data + at;
    const int length = frameLengthAt(kind, first, available);
    if (length <= 0)
        return length < 0 ? Verdict::NeedMore : Verdict::No;
    const unsigned char* second = first + length;
    const int next = frameLengthAt(kind, second, available - length);
    if (next <= 0)
        return next < 0 ? Verdict::NeedMore : Verdict::No;
    if (kind == StreamKind::Adts)
        return sameAdtsStream(first, second) ? Verdict::Yes : Verdict::No;
    if (kind == StreamKind::Mpeg)
        return sameMpegStream(first, second) ? Verdict::Yes : Verdict::No;
    return Verdict::Yes;
}

FrameSync::Verdict FrameSync::startsAt(qsizetype at, StreamKind* kind) const
{
    bool needMore = false;
    for (StreamKind candidate : {StreamKind::Mpeg, StreamKind::Adts, StreamKind::Ogg}) {
        if (kind_ != StreamKind::Unknown && kind_ != candidate)
            continue;
        const Verdict verdict = frameChainAt(at, candidate);
        if (verdict == Verdict::Yes) {
            *kind = candidate;
            return verdict;
        }
        needMore = needMore || verdict == Verdict::NeedMore;
    }
    return needMore ? Verdict::NeedMore : Verdict::No;
}

std::optional<QByteArray> FrameSync::feed(const char* data, qsizetype length, QByteArray* skipped)
{
    pending_.append(data, length);
    const auto giveUp = [&](qsizetype bytes) {
        if (skipped)
            skipped->append(pending_.constData(), bytes);
        pending_.remove(0, bytes);
    };
    for (qsizetype at = 0; at < pending_.size(); ++at) {
        const char first = pending_.at(at);
        if (first != '\xFF' && first != 'O')
            continue;
        StreamKind found = StreamKind::Unknown;
        const Verdict verdict = startsAt(at, &found);
        if (verdict == Verdict::Yes) {
            kind_ = found;
            giveUp(at);
            QByteArray audio = std::move(pending_);
            pending_.clear();
            return audio;
        }
        if (verdict == Verdict::NeedMore) {
            // Undecided until more bytes come: keep them from here on.
            giveUp(at);
            return std::nullopt;
        }
    }
    giveUp(pending_.size());
    return std::nullopt;
}
