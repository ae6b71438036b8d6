#pragma once
// special.dat and the specials submenu ("Own"). Each shown entry keeps its
// full title beside the shortened caption, for the rewrite at shutdown.
// A line may carry an expiry date (eight digits); an entry whose date is
// before today is hidden and marks the list as expired.

#include <QString>
#include <vector>

#include "traymenu/FavoritesList.h"

class MenuModel;

class SpecialsList {
public:
    // Caption of element 0 before anything is loaded, and of the disabled
    // placeholder when a reading shows no entry.
    static inline const QString kEmptyCaption = QStringLiteral("leer");

    explicit SpecialsList(MenuModel& menu);

    // Rebuilds the submenu from the file at path (ladespecial), captions
    // shortened to maxchar (below 4: full titles). Sets *expired when an
    // expired entry was met; never clears it.
    void load(const QString& path, const QString& today, int maxchar, bool* expired);

    // Shown entries with their full titles; the placeholder is none.
    const std::vector<Station>& entries() const { return entries_; }
    bool showsPlaceholder() const { return entries_.empty(); }

private:
    void showPlaceholder();

    MenuModel& menu_;
    std::vector<Station> entries_;
};
