#pragma once
// A small tmpfs mounted on a temporary folder, for tests of writes that run
// out of space or that a read-only volume refuses (root ignores permission
// bits, not a read-only mount). Mounting needs root (as the tests run here); elsewhere
// isMounted() is false and the test skips.

#include <QString>
#include <QTemporaryDir>

class SmallVolume {
public:
    enum class Access { Writable, ReadOnly };
    explicit SmallVolume(int kilobytes = 256, Access access = Access::Writable);
    ~SmallVolume();
    SmallVolume(const SmallVolume&) = delete;
    SmallVolume& operator=(const SmallVolume&) = delete;

    bool isMounted() const { return mounted_; }
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return dir_.filePath(name); }

    // Fills what is left with a filler file, so that the next write fails.
    void fill();
    // Frees the space the filler took.
    void unfill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
};
