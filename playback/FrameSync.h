#pragma once
// Where the audio of a recording begins: at a frame header that a second
// header follows exactly where the first one says its frame ends, so that a
// stray 0xFF 0xFB inside audio data never starts a file. MPEG audio (1, 2
// and 2.5, every layer, with or without CRC), AAC in ADTS frames and Ogg
// pages are recognised. Blocks may split a header or a frame anywhere.

#include <QByteArray>
#include <QString>
#include <optional>

enum class StreamKind { Unknown, Mpeg, Adts, Ogg };

// The recording file's extension for a kind: ".mp3", ".aac" or ".ogg".
QString recordingExtension(StreamKind kind);

// Length of the MPEG audio frame whose header starts at data (4 bytes);
// 0 when those bytes are no valid header.
int mpegFrameLength(const unsigned char* data);
// Likewise for an ADTS header (7 bytes) and an Ogg page header (27 bytes
// plus its segment table: the whole page length needs up to 282 bytes).
int adtsFrameLength(const unsigned char* data);
// The length of the frame (or Ogg page) of a kind that begins at data, of
// which available bytes are there: 0 when it is no header, -1 when more
// bytes are needed to tell.
int frameLengthAt(StreamKind kind, const unsigned char* data, qsizetype available);
// The bitrate in kbit/s that the header at data tells (MPEG: its own field;
// ADTS: its frame length over the frame's time); 0 when it tells none.
int headerKbps(StreamKind kind, const unsigned char* data, qsizetype available);

class FrameSync {
public:
    // The stream's kind once known: later files look for the same kind only.
    StreamKind kind() const { return kind_; }
    // A new stream: its kind is found anew.
    void resetStream();
    // A new file: looking starts again; bytes kept from earlier blocks go.
    void resetFile();

    // Takes the next block. When the start is found, returns the bytes from
    // the first header on (kept bytes of earlier blocks included); later
    // blocks are then written as they come, without asking here. The bytes
    // given up before it are appended to skipped, when asked for.
    std::optional<QByteArray> feed(const char* data, qsizetype length, QByteArray* skipped = nullptr);

private:
    enum class Verdict { No, Yes, NeedMore };
    Verdict startsAt(qsizetype at, StreamKind* kind) const;
    Verdict frameChainAt(qsizetype at, StreamKind kind) const;

    QByteArray pending_;
    StreamKind kind_ = StreamKind::Unknown;
};
