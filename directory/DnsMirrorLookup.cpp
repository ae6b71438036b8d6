#include "directory/MirrorLookup.h"

#include "core/NestedLoops.h"

#include <QDnsLookup>
#include <QEventLoop>
#include <QTimer>

namespace {
constexpr int kLookupTimeoutMs = 5000;
const QString kServiceRecords = QStringLiteral("_api._tcp.radio-browser.info");

class DnsMirrorLookup : public MirrorLookup {
public:
    QStringList mirrors() override
    {
        QDnsLookup lookup(QDnsLookup::SRV, kServiceRecords);
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &lookup, &QDnsLookup::abort);
        QObject::connect(&lookup, &QDnsLookup::finished, &loop, &QEventLoop::quit);
        lookup.lookup();
        timer.start(kLookupTimeoutMs);
        if (!lookup.isFinished())
            execNested(loop);
        // The wait also ends when the application quits inside it.
        if (!lookup.isFinished() || lookup.error() != QDnsLookup::NoError)
            return {};
        QStringList names;
        for (const QDnsServiceRecord& record : lookup.serviceRecords()) {
            QString host = record.target();
            if (host.endsWith(u'.'))
                host.chop(1);
            names.append(host + u':' + QString::number(record.port()));
        }
        return names;
    }
};
} // namespace

std::unique_ptr<MirrorLookup> makeDnsMirrorLookup()
{
    return std::make_unique<DnsMirrorLookup>();
}
