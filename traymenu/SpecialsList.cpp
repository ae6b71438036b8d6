#include "traymenu/SpecialsList.h"

#include "core/ListLine.h"
#include "core/MenuModel.h"

SpecialsList::SpecialsList(MenuModel& menu) : menu_(menu)
{
    menu_.setCaption(0, kEmptyCaption);
}

void SpecialsList::load(const QString& path, const QString& today, int maxchar, bool* expired)
{
    menu_.clearToFirst();
    entries_.clear();
    for (const QString& line : readListFile(path).lines) {
        const QStringList parts = splitListLine(line);
        if (parts.size() < 2)
            continue;
        // An empty date is less than any date, so it counts as expired too.
        if (parts.size() == 3 && parts[2] < today) {
            if (expired)
                *expired = true;
            continue;
        }
        const Station entry{shortenCaption(parts[0], maxchar), parts[0], parts[1]};
        if (entries_.empty()) {
            menu_.setCaption(0, entry.caption);
            menu_.setTag(0, entry.address);
            menu_.setEnabled(0, true);
            menu_.setVisible(0, true);
        } else {
            menu_.append(entry.caption, entry.address);
        }
        entries_.push_back(entry);
    }
    if (entries_.empty())
        showPlaceholder();
}

void SpecialsList::showPlaceholder()
{
    // Nothing stale from an earlier reading may stay clickable.
    menu_.setCaption(0, kEmptyCaption);
    menu_.setTag(0, QString());
    menu_.setChecked(0, false);
    menu_.setEnabled(0, false);
}
