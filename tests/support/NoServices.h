#pragma once
// Services that do nothing, for tests and benchmarks that must hand one over
// but want none of its work. Header only: the benchmarks use them without
// the test library.

#include <QString>

#include "platform/DesktopShell.h"
#include "core/StationSteps.h"
#include "platform/Downloader.h"

// Every download answered with an empty result, nothing fetched.
class NoDownloads : public Downloader {
public:
    DownloadResult download(const QString&) override { return {}; }
};

// Nothing opened, nothing run.
class NoShell : public DesktopShell {
public:
    void open(const QString&) override {}
    void runCommand(const QString&) override {}
};

// No station lists to step through, no station played before.
class NoStationSteps : public StationSteps {
public:
    bool hasNeighbours() const override { return false; }
    void step(int) override {}
    bool hasLastStation() const override { return false; }
    void playLastStation() override {}
};
