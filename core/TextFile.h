#pragma once
// Whole-file text reading and writing. Files are written as UTF-8 with CR LF
// line ends, always through a temporary file that is synced and renamed over
// the old one; readers also accept single-byte Latin-1 lines and any line ending.

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a reader found: no file, the file read whole, or a file that exists
// but could not be read (permissions, an input/output error, no regular
// file, or larger than the reader takes).
enum class ReadStatus { Missing, Read, Unreadable };

// The most each kind of file is read: a FIFO, a device or a file far beyond
// anything the program writes is refused (Unreadable), never read in part,
// so that a list cut short is never written back over the whole one.
inline constexpr qint64 kMiB = 1024 * 1024;
inline constexpr qint64 kSettingsFileLimit = 1 * kMiB; // settings.cfg, tunelark.ini, site.cfg
inline constexpr qint64 kLanguageFileLimit = 4 * kMiB;
inline constexpr qint64 kListFileLimit = 64 * kMiB; // genre caches, favs.dat, special.dat
inline constexpr qint64 kIconFileLimit = 4 * kMiB;
// Beyond the least largest download (maxdownload in site.cfg), so a playlist
// that was taken is also read.
inline constexpr qint64 kPlaylistFileLimit = 64 * kMiB;

struct FileRead {
    ReadStatus status = ReadStatus::Missing;
    QByteArray bytes;
};

struct TextRead {
    ReadStatus status = ReadStatus::Missing;
    QStringList lines;
};

// Bytes as text: UTF-8 when they are valid UTF-8, else Latin-1.
QString decodeText(const QByteArray& bytes);

// Splits at CR LF, LF or CR. A final line end yields no empty last line.
QStringList splitLines(const QString& text);

// The lines of the bytes, each decoded on its own (decodeText): one Latin-1
// line does not change how the UTF-8 lines of the same file read.
QStringList decodeLines(const QByteArray& bytes);

// The whole file when it is a regular file of at most limit bytes. It is
// opened without blocking, so a FIFO or a device in its place is refused at
// once rather than waited on or read without end.
FileRead readWholeFile(const QString& path, qint64 limit);

// The lines of the file (decodeLines).
TextRead readTextFile(const QString& path, qint64 limit);

// The lines of the file; empty when it is missing or unreadable.
QStringList readTextLines(const QString& path, qint64 limit);

// Size in bytes, -1 when the file does not exist.
qint64 fileSize(const QString& path);

// Each line as UTF-8 followed by CR LF.
QByteArray encodeTextLines(const QStringList& lines);

// Writes bytes as they are, replacing the file atomically: every write, the
// sync and the close are checked before the rename, and the folder is synced
// after it. False when any step fails; the temporary file is then removed
// and the old file stays as it was; also false, touching nothing, when a
// folder, FIFO or device stands at path (or at the end of its link). A file
// kept as found (KeptFiles.h) is not touched and counts as done.
bool writeFileAtomically(const QString& path, const QByteArray& bytes);

// Writes each line followed by CR LF (writeFileAtomically).
bool writeTextLines(const QString& path, const QStringList& lines);

// Deletes the file; true when it is gone afterwards or kept as found.
bool removeFile(const QString& path);
