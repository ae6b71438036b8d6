#pragma once
// What a window did to a list file that other processes also write
// (special.dat, favs.dat): the rows it shows, each with the file line it came
// from, and the lines it removed. The edits are applied to the file as it is
// at the time of writing, so that entries another writer added meanwhile stay,
// and lines the window did not change are kept as they are (an expiry date
// with them).

#include <QString>
#include <QStringList>
#include <vector>

#include "core/ListLine.h"

// An entry as a window shows it.
struct ListRow {
    QString title;
    QString address;
    QString origin; // the file line it was read from; empty for a row added here
    bool operator==(const ListRow&) const = default;
};

// How a kind of list reads an entry from a line; false for a line that is none.
using ListEntryReader = bool (*)(const QString& line, QString* title, QString* address);

// special.dat: title and address are the first two of at least two fields.
bool readSpecialLine(const QString& line, QString* title, QString* address);
// favs.dat (and the genre caches): exactly two non-empty fields.
bool readFavoriteLine(const QString& line, QString* title, QString* address);

struct ListEdits {
    std::vector<ListRow> rows; // in the order shown
    QStringList removed;       // origins of the rows the window removed

    // True when a row was added, removed or changed.
    bool any(ListEntryReader read) const;
};

// The entries of the lines, each row with its line as origin.
std::vector<ListRow> rowsOfLines(const QStringList& lines, ListEntryReader read);

// The edits moved onto the file as it is now (lines): a row whose line is
// still there stands in its place, new entries of the file join in the file's
// order, the window's own new rows follow. A row whose line has gone goes
// with it, unless the window changed it (it then counts as added); removals
// of lines that have gone are dropped.
ListEdits rebaseEdits(const QStringList& lines, const ListEdits& edits, ListEntryReader read);

// The file's lines (as they are now) with the edits applied: lines the
// window did not touch stay as they are; a changed row keeps its fields past
// the address; rows whose address may not enter a list are left out.
QStringList applyEdits(const QStringList& lines, const ListEdits& edits, ListEntryReader read);

// The rows shown now told apart from the rows read, for a list that its
// window only appends to and removes from: a shown row equal to a read one,
// in order, came from that one's line; the others are new; read rows not met
// were removed.
ListEdits editsBetween(const std::vector<ListRow>& read, const std::vector<ListRow>& shown);

// True when one of the lines is an entry.
bool holdsEntries(const QStringList& lines, ListEntryReader read);

enum class MergeOutcome { Written, Locked, Unreadable, Failed };

struct MergeResult {
    MergeOutcome outcome = MergeOutcome::Failed;
    QStringList lines; // the file as written (on success)
};

// Whether the lines of a file that are no entries are written back.
enum class OtherLines { Keep, Drop };

// Under the file's lock (ListFileLock): reads the list at path, or at
// fallback while path does not exist, applies the edits and writes path, or
// deletes it when no entry is left. An unreadable file is left alone.
MergeResult mergeIntoListFile(const QString& path, const QString& fallback, const ListEdits& edits,
                              ListEntryReader read, OtherLines others, int lockWaitMs);

// The lines of the list at path, or at fallback while path does not exist.
ListRead readListWithFallback(const QString& path, const QString& fallback);
