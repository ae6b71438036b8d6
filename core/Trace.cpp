#include "core/Trace.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <ctime>
#include <unistd.h>

namespace {

double clockMs(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
}

// Field 22 of /proc/self/stat: start time in clock ticks since boot.
double processStartMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    const qsizetype afterName = text.lastIndexOf(')'); // the name may hold blanks
    const QList<QByteArray> fields = text.mid(afterName + 2).split(' ');
    constexpr int kStartTimeAfterName = 22 - 3;
    if (fields.size() <= kStartTimeAfterName)
        return 0;
    return fields.at(kStartTimeAfterName).toDouble() * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

} // namespace

void traceEvent(const char* event)
{
    static const QString path = qEnvironmentVariable("TUNELARK_TRACE");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::Append))
        return;
    const double sinceStart = clockMs(CLOCK_BOOTTIME) - processStartMs();
    file.write(QByteArray(event) + ' ' + QByteArray::number(sinceStart, 'f', 1) + ' '
               + QByteArray::number(clockMs(CLOCK_MONOTONIC), 'f', 3) + '\n');
}
