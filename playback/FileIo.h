#pragma once
// The recorder's binary file writer: one file open at a time, written
// block by block while a recording runs, each block handed to the system
// before the next (nothing waits in a buffer of ours when the program dies).

#include <QString>

class clsFileIo {
public:
    clsFileIo() = default;
    ~clsFileIo() { CloseFile(); }
    clsFileIo(const clsFileIo&) = delete;
    clsFileIo& operator=(const clsFileIo&) = delete;

    // Creates path as a new regular file; closes a file still open. A name
    // already taken (by a file, a link or a pipe) is never opened: false, and
    // nameTaken() says so. Never waits for another program.
    bool OpenFile(const QString& path);
    // Appends length bytes; false when no file is open, the write fails, or
    // the file is no longer in any folder (it or its folder was removed:
    // what follows would be lost).
    bool WriteBytes(const void* data, qint64 length);
    // True when an open file was closed.
    bool CloseFile();
    bool isOpen() const { return fd_ >= 0; }
    // The path of the open file; empty when none.
    QString fileName() const { return path_; }

    // Why the last open or write failed, in words.
    QString lastError() const { return lastError_; }
    bool nameTaken() const { return nameTaken_; }

private:
    int fd_ = -1;
    QString path_;
    QString lastError_;
    bool nameTaken_ = false;
};
