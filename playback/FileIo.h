#pragma once
// The recorder's binary file writer: one file open at a time, written and
// flushed block by block while a recording runs.

#include <QFile>
#include <QString>

class clsFileIo {
public:
    // Creates or truncates path; closes a file still open. False on failure.
    bool OpenFile(const QString& path);
    // Appends length bytes and flushes them; false when no file is open or
    // the write fails.
    bool WriteBytes(const void* data, qint64 length);
    // True when an open file was closed.
    bool CloseFile();
    bool isOpen() const { return file_.isOpen(); }
    QString fileName() const { return file_.isOpen() ? file_.fileName() : QString(); }

private:
    QFile file_;
};

// The recorder object; created once by initbass and kept for the whole run.
class Recorder;
void createRecorder();
Recorder* recorder();
