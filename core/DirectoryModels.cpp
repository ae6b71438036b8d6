#include "core/DirectoryModels.h"

#include <algorithm>

#include "core/MenuModel.h"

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
