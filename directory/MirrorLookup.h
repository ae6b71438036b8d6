#pragma once
// Where the radio-browser service's mirrors are found first: the DNS service
// records the service publishes for its clients. Behind an interface so that
// a run without a name server (the tests) can give its own answer.

#include <QString>
#include <QStringList>
#include <memory>

class MirrorLookup {
public:
    virtual ~MirrorLookup() = default;
    // The mirrors as "host:port"; none when the lookup found none or failed.
    // Returns when the lookup has ended; window events go on meanwhile.
    virtual QStringList mirrors() = 0;
};

// The SRV records of _api._tcp.radio-browser.info; a lookup that takes longer
// than a few seconds counts as none.
std::unique_ptr<MirrorLookup> makeDnsMirrorLookup();
