// The reading rule of language files, the language boxes' list, the author
// line, splitWords and the copies of the shipped languages.
#include "settings/LanguageFile.h"
#include "settings/LanguageList.h"
#include "settings/ShippedLanguages.h"
#include "tests/settings/SettingsFixture.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace {

std::vector<LanguageEntry> entriesOf(const QByteArray& bytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.vekl"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    return readLanguageEntries(path);
}

} // namespace

TEST(LanguageLine, ReadingRuleTable)
{
    struct Case {
        const char* line;
        bool entry;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {"1035:Can't quit", true, "1035", "Can"},             // the apostrophe starts a comment
        {"2024:use #1", true, "2024", "use"},                 // cut at the hash, the blank trimmed
        {"1002: Genres", true, "1002", " Genres"},            // a blank after the colon stays
        {"1002 :Genres", true, "1002 ", "Genres"},            // a five-character key
        {"1002:\tGen\tres", true, "1002", "Genres"},          // every TAB vanishes
        {"\t1002:x", true, "1002", "x"},
        {"  0001:Bitte warten  ", true, "0001", "Bitte warten"},
        {"#1002:Genres", false, "", ""},                      // comment line
        {"'1002:Genres", false, "", ""},
        {" #1002:Genres", false, "", ""},                     // cut to nothing: no colon left
        {"2009:Autor: Name", true, "2009", "Autor: Name"},    // only the first colon splits
        {"a:x 'b # c", true, "a", "x"},                       // apostrophe first, hash inside the comment
        {"x", false, "", ""},                                 // under two characters
        {"no colon", false, "", ""},
        {":", false, "", ""},
        {"1:", true, "1", ""},
        {"language:Deutsch", true, "language", "Deutsch"},
    };
    for (const Case& c : cases) {
        LanguageEntry entry;
        const bool parsed = parseLanguageLine(QString::fromUtf8(c.line), &entry);
        EXPECT_EQ(parsed, c.entry) << c.line;
        if (parsed && c.entry) {
            EXPECT_EQ(entry, (LanguageEntry{QString::fromUtf8(c.key), QString::fromUtf8(c.text)})) << c.line;
        }
    }
}

TEST(LanguageLine, Utf8WhenValidElseCp1252)
{
    EXPECT_EQ(entriesOf("1035:Schlie\xc3\x9f" "en\r\n"), (std::vector<LanguageEntry>{{"1035", QString::fromUtf8("Schließen")}}));
    // Bytes that are no UTF-8: the Windows Western code page, 0x80-0x9F included.
    EXPECT_EQ(entriesOf("1035:Schlie\xdf" "en \x80\x96\r\n"),
              (std::vector<LanguageEntry>{{"1035", QString::fromUtf8("Schließen €–")}}));
    // Any line end: CR LF, LF, CR.
    EXPECT_EQ(entriesOf("1002:a\n1003:b\r1004:c"),
              (std::vector<LanguageEntry>{{"1002", "a"}, {"1003", "b"}, {"1004", "c"}}));
}

TEST_F(SettingsFolders, ReaderStopsOnRequestAndFindsUserFolderFirst)
{
    writeFile(userLang("a.vekl"), "#c:1\r\n0001 :five\r\nlanguage:A\r\n0001:first\r\n0001:second\r\n");
    EXPECT_EQ(firstLanguageEntry(userLang("a.vekl"), "0001"), "first");
    EXPECT_EQ(firstLanguageEntry(userLang("a.vekl"), "3001"), QString());
    EXPECT_EQ(firstLanguageEntry(userLang("missing.vekl"), "0001"), QString());

    writeFile(shippedLang("a.vekl"), "0001:shipped\r\n");
    writeFile(shippedLang("b.vekl"), "0001:shipped\r\n");
    EXPECT_EQ(findLanguageFile("a.vekl"), userLang("a.vekl"));
    EXPECT_EQ(findLanguageFile("b.vekl"), shippedLang("b.vekl"));
    for (const char* name : {"c.vekl", "../lang/a.vekl", "", ".."})
        EXPECT_EQ(findLanguageFile(QString::fromLatin1(name)), QString()) << name;
    EXPECT_EQ(userLanguageFile("b.vekl"), QString()); // the boxes look in the user folder only
}

TEST(SplitWords, Table)
{
    struct Case {
        const char* text;
        QStringList pieces;
    };
    const Case cases[] = {
        {"", {}},
        {"\"", {}},
        {"mpv %1", {"mpv", "%1"}},
        {"  mpv   --no-video  %1 ", {"mpv", "--no-video", "%1"}},
        // Only the very first and very last quote go.
        {"\"/opt/my player/run\" \"%1\"", {"/opt/my", "player/run\"", "\"%1"}},
        {"\"/usr/bin/mpv\"", {"/usr/bin/mpv"}},
        {"\"\"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitWords(QString::fromUtf8(c.text), " "), c.pieces) << c.text;
    EXPECT_EQ(splitWords("a,,b, c", ","), (QStringList{"a", "b", "c"}));
}

TEST_F(SettingsFolders, LanguageBoxListsFilesWithALanguageEntryInNameOrder)
{
    EXPECT_EQ(listLanguages(userLanguageFolder()), (std::vector<LanguageChoice>{{"English (Build in)", "build"}}));
    writeFile(userLang("zulu.vekl"), "language:Zulu\r\n");
    writeFile(userLang("alpha.vekl"), "1002:x\r\nlanguage:First\r\nlanguage:Second\r\n");
    writeFile(userLang("nolanguage.vekl"), "1002:x\r\n");
    writeFile(userLang("other.txt"), "language:Other\r\n");
    writeFile(shippedLang("shipped.vekl"), "language:Shipped\r\n");
    const std::vector<LanguageChoice> choices = listLanguages(userLanguageFolder());
    EXPECT_EQ(choices, (std::vector<LanguageChoice>{
                           {"English (Build in)", "build"}, {"First", "alpha.vekl"}, {"Zulu", "zulu.vekl"}}));

    QComboBox box;
    fillLanguageBox(&box, choices);
    EXPECT_EQ(box.count(), 3);
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(languageBoxIndex(&box, "zulu.vekl"), 2);
    EXPECT_EQ(languageBoxKey(&box, 1), "alpha.vekl");
}

TEST_F(SettingsFolders, AuthorLineTakesTheLastEntryOfEachKey)
{
    writeFile(userLang("full.vekl"), "2009:Autor\r\nauthor:A\r\n2009:Verfasser\r\nauthor:B: C\r\n");
    writeFile(userLang("bare.vekl"), "language:Bare\r\n");
    writeFile(shippedLang("shipped.vekl"), "author:S\r\n");
    EXPECT_EQ(languageAuthorLine("full.vekl"), std::optional<QString>("Verfasser: B: C"));
    EXPECT_EQ(langAuthor(), "B: C");
    EXPECT_EQ(languageAuthorLine("bare.vekl"), std::optional<QString>("Author: unknow"));
    EXPECT_EQ(langAuthor(), "unknow");
    langAuthor() = "kept";
    EXPECT_EQ(languageAuthorLine("shipped.vekl"), std::nullopt);
    EXPECT_EQ(languageAuthorLine("missing.vekl"), std::nullopt);
    EXPECT_EQ(langAuthor(), "kept");
}

TEST_F(SettingsFolders, ShippedLanguagesAreCopiedWhereTheUserHasNone)
{
    writeFile(shippedLang("a.vekl"), "language:A shipped\r\n");
    writeFile(shippedLang("b.vekl"), "language:B shipped\r\n");
    writeFile(shippedLang("readme.txt"), "x\r\n");
    writeFile(userLang("a.vekl"), "language:A own\r\n");
    EXPECT_EQ(copyShippedLanguages(), 1);
    EXPECT_EQ(readFile(userLang("a.vekl")), "language:A own\r\n");
    EXPECT_EQ(readFile(userLang("b.vekl")), "language:B shipped\r\n");
    EXPECT_FALSE(QFileInfo::exists(userLang("readme.txt")));
    EXPECT_EQ(copyShippedLanguages(), 0);
}

TEST_F(SettingsFolders, NoShippedFolderCopiesNothing)
{
    EXPECT_EQ(copyShippedLanguages(), 0);
    EXPECT_FALSE(QFileInfo::exists(userLanguageFolder()));
}
