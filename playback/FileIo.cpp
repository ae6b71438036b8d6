#include "playback/FileIo.h"

#include "playback/Recorder.h"

#include <memory>

bool clsFileIo::OpenFile(const QString& path)
{
    CloseFile();
    file_.setFileName(path);
    return file_.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool clsFileIo::WriteBytes(const void* data, qint64 length)
{
    if (!file_.isOpen() || length < 0)
        return false;
    return file_.write(static_cast<const char*>(data), length) == length && file_.flush();
}

bool clsFileIo::CloseFile()
{
    if (!file_.isOpen())
        return false;
    file_.flush();
    file_.close();
    return true;
}

namespace {
std::unique_ptr<Recorder>& recorderSlot()
{
    static std::unique_ptr<Recorder> slot;
    return slot;
}
} // namespace

void createRecorder()
{
    if (!recorderSlot())
        recorderSlot() = std::make_unique<Recorder>();
}

Recorder* recorder()
{
    return recorderSlot().get();
}
