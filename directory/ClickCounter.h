#pragma once
// Tells a directory service that a station was started: sent in the
// background, never waited for, and its outcome is nobody's concern.

#include <QString>
#include <memory>

class ClickCounter {
public:
    virtual ~ClickCounter() = default;
    // Returns at once.
    virtual void count(const QString& url) = 0;
};

// Sends a GET with the program's User-Agent over Qt Network; a request still
// open when the counter goes is dropped.
std::unique_ptr<ClickCounter> makeNetworkClickCounter();
