#pragma once
// The directory's models as the main form hands them down, owned here: 20
// genre heads with their captions and keys, all visible, a station submenu
// each and the bandwidth classes with class 0 checked.

#include <QString>
#include <memory>
#include <vector>

#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "core/MenuModel.h"

class OwnedDirectoryModels {
public:
    OwnedDirectoryModels()
    {
        models.mgenre = make();
        for (int i = 0; i < kGenreCount; ++i) {
            if (i > 0)
                models.mgenre->append(QString());
            models.mgenre->setCaption(i, QLatin1String(genreCaptions[static_cast<size_t>(i)]));
            models.mgenre->setTag(i, QLatin1String(genreKeys[static_cast<size_t>(i)]));
            models.subgenre[static_cast<size_t>(i)] = make();
        }
        models.subbit = make();
        for (int i = 1; i < kBandwidthCount; ++i)
            models.subbit->append(QString());
        models.selectBandwidth(0);
    }

private:
    MenuModel* make() { return owned_.emplace_back(std::make_unique<MenuModel>()).get(); }
    std::vector<std::unique_ptr<MenuModel>> owned_;

public:
    DirectoryModels models;
};
