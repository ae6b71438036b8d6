#include "core/ListEdits.h"

#include "core/ListFileLock.h"
#include "core/TextFile.h"

#include <QFileInfo>
#include <QHash>

#include <deque>
#include <algorithm>
#include <optional>

namespace {

bool isUnchanged(const ListRow& row, ListEntryReader read)
{
    QString title;
    QString address;
    return !row.origin.isEmpty() && read(row.origin, &title, &address) && title == row.title &&
           address == row.address;
}

// The line a row is written as; none when its address may not enter a list.
std::optional<QString> lineOf(const ListRow& row, ListEntryReader read)
{
    if (isUnchanged(row, read))
        return row.origin;
    std::optional<QString> line = makeListLine(row.title, row.address);
    if (line && !row.origin.isEmpty()) {
        const QStringList rest = splitListLine(row.origin).mid(2);
        if (!rest.isEmpty())
            *line += kListFieldSeparator + rest.join(kListFieldSeparator);
    }
    return line;
}

// One place of the merged list: a file line kept as it is (not an entry), or a row.
struct Place {
    QString line;
    ListRow row;
    bool isRow = false;
};

struct Merged {
    std::vector<Place> places;
    QStringList removed; // removals whose line is still in the file
};

Merged merge(const QStringList& lines, const ListEdits& edits, ListEntryReader read)
{
    QHash<QString, std::deque<size_t>> rowsByOrigin;
    for (size_t i = 0; i < edits.rows.size(); ++i) {
        if (!edits.rows[i].origin.isEmpty())
            rowsByOrigin[edits.rows[i].origin].push_back(i);
    }
    QHash<QString, int> toRemove;
    for (const QString& origin : edits.removed)
        ++toRemove[origin];

    Merged merged;
    std::vector<bool> placed(edits.rows.size(), false);
    for (const QString& line : lines) {
        if (auto removal = toRemove.find(line); removal != toRemove.end() && *removal > 0) {
            --*removal;
            merged.removed.append(line);
            continue;
        }
        if (auto own = rowsByOrigin.find(line); own != rowsByOrigin.end() && !own->empty()) {
            const size_t i = own->front();
            own->pop_front();
            placed[i] = true;
            merged.places.push_back({line, edits.rows[i], true});
            continue;
        }
        QString title;
        QString address;
        if (read(line, &title, &address))
            merged.places.push_back({line, {title, address, line}, true});
        else
            merged.places.push_back({line, {}, false});
    }
    for (size_t i = 0; i < edits.rows.size(); ++i) {
        if (placed[i])
            continue;
        ListRow row = edits.rows[i];
        if (!row.origin.isEmpty() && isUnchanged(row, read))
            continue; // its line has gone from the file
        row.origin.clear();
        merged.places.push_back({QString(), row, true});
    }
    return merged;
}

} // namespace

bool readSpecialLine(const QString& line, QString* title, QString* address)
{
    if (line.size() <= 1)
        return false;
    const QStringList parts = splitListLine(line);
    if (parts.size() < 2)
        return false;
    *title = parts[0];
    *address = parts[1];
    return true;
}

bool readFavoriteLine(const QString& line, QString* title, QString* address)
{
    return line.size() > 1 && splitTwoFieldLine(line, title, address);
}

bool ListEdits::any(ListEntryReader read) const
{
    if (!removed.isEmpty())
        return true;
    return std::any_of(rows.begin(), rows.end(), [read](const ListRow& row) { return !isUnchanged(row, read); });
}

std::vector<ListRow> rowsOfLines(const QStringList& lines, ListEntryReader read)
{
    std::vector<ListRow> rows;
    QString title;
    QString address;
    for (const QString& line : lines) {
        if (read(line, &title, &address))
            rows.push_back({title, address, line});
    }
    return rows;
}

ListEdits rebaseEdits(const QStringList& lines, const ListEdits& edits, ListEntryReader read)
{
    Merged merged = merge(lines, edits, read);
    ListEdits rebased;
    for (Place& place : merged.places) {
        if (place.isRow)
            rebased.rows.push_back(std::move(place.row));
    }
    rebased.removed = std::move(merged.removed);
    return rebased;
}

QStringList applyEdits(const QStringList& lines, const ListEdits& edits, ListEntryReader read)
{
    QStringList written;
    for (const Place& place : merge(lines, edits, read).places) {
        if (!place.isRow)
            written.append(place.line);
        else if (const std::optional<QString> line = lineOf(place.row, read))
            written.append(*line);
    }
    return written;
}

ListEdits editsBetween(const std::vector<ListRow>& read, const std::vector<ListRow>& shown)
{
    const auto key = [](const ListRow& row) { return row.title + u'\n' + row.address; };
    QHash<QString, std::deque<size_t>> readAt;
    for (size_t i = 0; i < read.size(); ++i)
        readAt[key(read[i])].push_back(i);
    ListEdits edits;
    const auto removeRead = [&](size_t i) {
        if (!read[i].origin.isEmpty())
            edits.removed.append(read[i].origin);
    };
    size_t next = 0; // read rows before it are met or removed
    for (const ListRow& row : shown) {
        auto at = readAt.find(key(row));
        if (at != readAt.end()) {
            while (!at->empty() && at->front() < next)
                at->pop_front();
        }
        if (at == readAt.end() || at->empty()) {
            edits.rows.push_back({row.title, row.address, {}});
            continue;
        }
        const size_t found = at->front();
        at->pop_front();
        for (; next < found; ++next)
            removeRead(next);
        edits.rows.push_back(read[found]);
        next = found + 1;
    }
    for (; next < read.size(); ++next)
        removeRead(next);
    return edits;
}

bool holdsEntries(const QStringList& lines, ListEntryReader read)
{
    QString title;
    QString address;
    return std::any_of(lines.begin(), lines.end(),
                       [&](const QString& line) { return read(line, &title, &address); });
}

ListRead readListWithFallback(const QString& path, const QString& fallback)
{
    // Anything in the user's place (even a file that cannot be read) is the list.
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink() || fallback.isEmpty())
        return readListFile(path);
    return readListFile(fallback);
}

MergeResult mergeIntoListFile(const QString& path, const QString& fallback, const ListEdits& edits,
                              ListEntryReader read, OtherLines others, int lockWaitMs)
{
    const ListFileLock lock(path, lockWaitMs);
    if (!lock.isLocked())
        return {MergeOutcome::Locked, {}};
    const ListRead file = readListWithFallback(path, fallback);
    if (file.status == ReadStatus::Unreadable)
        return {MergeOutcome::Unreadable, {}};
    QStringList lines = applyEdits(file.lines, edits, read);
    if (others == OtherLines::Drop) {
        QString title;
        QString address;
        lines.removeIf([&](const QString& line) { return !read(line, &title, &address); });
    }
    const bool done = holdsEntries(lines, read) ? writeTextLines(path, lines) : removeFile(path);
    if (!done)
        return {MergeOutcome::Failed, {}};
    return {MergeOutcome::Written, std::move(lines)};
}
