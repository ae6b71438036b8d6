#pragma once
// The recorder's binary file writer: one file open at a time, written and
// flushed block by block while a recording runs.

#include <QFile>
#include <QString>

class clsFileIo {
public:
    // Creates path as a new regular file; closes a file still open. A name
    // already taken (by a file, a link or a pipe) is never opened: false, and
    // nameTaken() says so. Never waits for another program.
    bool OpenFile(const QString& path);
    // Appends length bytes, handed to the system at once; false when no
    // file is open or the write fails.
    bool WriteBytes(const void* data, qint64 length);
    // True when an open file was closed.
    bool CloseFile();
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.isOpen() ? file_.fileName() : QString(); }

    // Why the last open or write failed, in words.
    QString lastError() const { return lastError_; }
    bool nameTaken() const { return nameTaken_; }

private:
    QFile file_;
    QString lastError_;
    bool nameTaken_ = false;
};
