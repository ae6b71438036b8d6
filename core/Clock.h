#pragma once
// The date as the program sees it; tests hand in their own.

#include <QDate>

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDate today() const = 0;
};

// The system's clock.
class SystemClock : public Clock {
public:
    QDate today() const override { return QDate::currentDate(); }
};
