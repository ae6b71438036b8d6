#include "core/DirectoryModels.h"

#include <algorithm>

#include "core/MenuModel.h"

#include <QLatin1String>

namespace {
constexpr int kEveryBitrate = 999; // the suffix of the classes without a limit
} // namespace

int bandwidthKbits(int bandwidthIndex)
{
    const int bandwidth = bandwidthIndex >= 0 && bandwidthIndex < kBandwidthCount ? bandwidthIndex : 0;
    const QString suffix = QLatin1String(bitrateSuffixes[static_cast<size_t>(bandwidth)]);
    return suffix.section(u'=', 1).toInt();
}

unsigned variantBandwidth(int bandwidthIndex)
{
    const int kbits = bandwidthKbits(bandwidthIndex);
    return kbits == kEveryBitrate ? 0u : unsigned(kbits) * 1000u;
}

MenuModel& DirectoryModels::stations(int genre) const
{
    return *subgenre[size_t(std::clamp(genre, 0, kGenreCount - 1))];
}

int DirectoryModels::bandwidthIndex() const
{
    int index = 0;
    for (int i = 0; i < subbit->count(); ++i) {
        if (subbit->isChecked(i))
            index = i;
    }
    return index;
}

void DirectoryModels::selectBandwidth(int index)
{
    subbit->clearChecks();
    subbit->setChecked(index, true);
}
