// A window's edits of a list applied to the file as another writer left it.
#include "core/ListEdits.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {
const QString kA = QStringLiteral("A%#$http://a/a.pls%#$20991231");
const QString kB = QStringLiteral("B%#$http://a/b.pls");
const QString kC = QStringLiteral("C%#$http://a/c.pls");

ListEdits readEdits(const QStringList& lines)
{
    return {rowsOfLines(lines, readSpecialLine), {}};
}
} // namespace

TEST(ListEdits, EditsApplyToTheFileAsItIsNow)
{
    struct Case {
        const char* name;
        QStringList read;                           // the file when the window read it
        std::function<void(ListEdits&)> edit;       // what the window did
        QStringList now;                            // the file when it writes
        QStringList written;
    };
    const Case cases[] = {
        {"no edit keeps every line as it is", {kA, kB}, [](ListEdits&) {}, {kA, kB, kC}, {kA, kB, kC}},
        {"an added row follows the other writer's", {kA, kB},
         [](ListEdits& e) { e.rows.push_back({"D", "http://a/d.pls", {}}); }, {kA, kB, kC},
         {kA, kB, kC, "D%#$http://a/d.pls"}},
        {"a removal takes only that line", {kA, kB},
         [](ListEdits& e) {
             e.removed << e.rows[1].origin;
             e.rows.pop_back();
         },
         {kA, kB, kC}, {kA, kC}},
        {"a change keeps the place and the date", {kA, kB},
         [](ListEdits& e) { e.rows[0].title = "A2"; }, {kC, kA, kB},
         {kC, "A2%#$http://a/a.pls%#$20991231", kB}},
        {"a changed row whose line went is added", {kA, kB},
         [](ListEdits& e) { e.rows[1].address = "http://a/b2.pls"; }, {kA}, {kA, "B%#$http://a/b2.pls"}},
        {"an unchanged row whose line went stays gone", {kA, kB}, [](ListEdits&) {}, {kB}, {kB}},
        {"one of two equal lines removed", {kB, kB},
         [](ListEdits& e) {
             e.removed << e.rows[0].origin;
             e.rows.erase(e.rows.begin());
         },
         {kB, kC, kB}, {kC, kB}},
        {"lines that are no entries stay", {kA}, [](ListEdits& e) { e.rows.push_back({"D", "http://a/d.pls", {}}); },
         {"no separator", kA}, {"no separator", kA, "D%#$http://a/d.pls"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListEdits edits = readEdits(c.read);
        c.edit(edits);
        EXPECT_EQ(applyEdits(c.now, edits, readSpecialLine), c.written);
        // Moved onto the new file first, the edits write the same.
        const ListEdits rebased = rebaseEdits(c.now, edits, readSpecialLine);
        EXPECT_EQ(applyEdits(c.now, rebased, readSpecialLine), c.written);
    }
}

TEST(ListEdits, RebasedRowsShowTheFileWithThePendingEdits)
{
    ListEdits edits = readEdits({kA, kB});
    edits.rows[0].title = QStringLiteral("A2");
    edits.removed << edits.rows[1].origin;
    edits.rows.pop_back();
    edits.rows.push_back({QStringLiteral("D"), QStringLiteral("http://a/d.pls"), {}});
    EXPECT_TRUE(edits.any(readSpecialLine));

    const ListEdits rebased = rebaseEdits({kA, kB, kC}, edits, readSpecialLine);
    QStringList titles;
    for (const ListRow& row : rebased.rows)
        titles << row.title;
    EXPECT_EQ(titles, (QStringList{"A2", "C", "D"}));
    EXPECT_EQ(rebased.removed, QStringList{kB});
    EXPECT_FALSE(readEdits({kA, kB}).any(readSpecialLine));
}

TEST(ListEdits, MergeWritesTheUserFileFromTheShippedOneAndDeletesAnEmptiedList)
{
    QTemporaryDir dir;
    const QString user = dir.filePath(QStringLiteral("special.dat"));
    const QString shipped = dir.filePath(QStringLiteral("shipped.dat"));
    ASSERT_TRUE(writeTextLines(shipped, {kA}));
    ListEdits edits = readEdits({kA});
    edits.rows.push_back({QStringLiteral("D"), QStringLiteral("http://a/d.pls"), {}});
    MergeResult result = mergeIntoListFile(user, shipped, edits, readSpecialLine, OtherLines::Keep, 1000);
    ASSERT_EQ(result.outcome, MergeOutcome::Written);
    EXPECT_EQ(readListFile(user).lines, (QStringList{kA, "D%#$http://a/d.pls"}));

    edits = readEdits(result.lines);
    edits.removed << kA << QStringLiteral("D%#$http://a/d.pls");
    edits.rows.clear();
    result = mergeIntoListFile(user, shipped, edits, readSpecialLine, OtherLines::Keep, 1000);
    EXPECT_EQ(result.outcome, MergeOutcome::Written);
    EXPECT_FALSE(QFile::exists(user));
    EXPECT_FALSE(QFile::exists(user + QStringLiteral(".lock")));
}
