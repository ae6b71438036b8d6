#include "directory/DirectorySearch.h"

#include "directory/DirectoryClient.h"
#include "core/GenreTable.h"
#include "directory/SearchForm.h"
#include "core/MenuModel.h"

DirectorySearch::DirectorySearch(Host& host, DirectoryClient& client) : host_(host), client_(client) {}

DirectorySearch::~DirectorySearch() = default;

SearchForm& DirectorySearch::form()
{
    if (!form_)
        form_ = std::make_unique<SearchForm>();
    return *form_;
}

void DirectorySearch::searchMenuClicked(int index)
{
    MenuModel& menu = host_.stationMenu(kSearchGenre);
    if (menu.tag(index) == QStringLiteral("search"))
        client_.searchTerm = form().askForTerm();
    if (client_.searchTerm != SearchForm::kCancelledTerm)
        host_.subgenroutine(menu, index);
    host_.setNormalIcon();
}
