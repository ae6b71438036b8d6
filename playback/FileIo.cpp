#include "playback/FileIo.h"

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
    return file_.write(static_cast<const char*>(data), length) == length;
}

void clsFileIo::CloseFile()
{
    if (file_.isOpen()) {
        file_.flush();
        file_.close();
    }
}

namespace {
std::unique_ptr<clsFileIo>& recorderSlot()
{
    static std::unique_ptr<clsFileIo> slot;
    return slot;
}
} // namespace

void createRecorder()
{
    if (!recorderSlot())
        recorderSlot() = std::make_unique<clsFileIo>();
}

clsFileIo* recorder()
{
    return recorderSlot().get();
}
