#include "directory/DirectorySearch.h"

#include "core/DirectoryModels.h"
#include "core/GenreTable.h"
#include "core/MenuModel.h"
#include "core/TranslatableWindow.h"
#include "directory/DirectoryClient.h"
#include "directory/SearchForm.h"

DirectorySearch::DirectorySearch(Host& host, DirectoryClient& client, const DirectoryModels& models,
                                 const Texts& texts, TranslatableWindows& windows)
    : host_(host), client_(client), models_(models), texts_(texts), windows_(windows)
{
}

DirectorySearch::~DirectorySearch()
{
    windows_.remove(form_.get());
}

SearchForm& DirectorySearch::form()
{
    if (!form_) {
        form_ = std::make_unique<SearchForm>();
        windows_.addTranslated(*form_, texts_);
    }
    return *form_;
}

void DirectorySearch::searchMenuClicked(int index)
{
    MenuModel& menu = models_.stations(kSearchGenre);
    if (menu.tag(index) == QStringLiteral("search"))
        client_.setSearchTerm(form().askForTerm());
    if (client_.searchTerm() != SearchForm::kCancelledTerm)
        host_.subgenroutine(menu, index);
    host_.setNormalIcon();
}
