// The translation as a function of texts: which entries it takes, which it
// leaves to their own readers, and what overrides what.
#include "core/TranslatableWindow.h"
#include "settings/Translation.h"
#include "tests/settings/SettingsFixture.h"

namespace {

// The ids whose text differs between two Texts values.
std::vector<int> changedIds(const Texts& before, const Texts& after)
{
    std::vector<int> ids;
    for (const auto& [id, builtIn] : Texts::builtInTable()) {
        if (before[id] != after[id])
            ids.push_back(id);
    }
    return ids;
}

struct RecordingWindow : TranslatableWindow {
    void applyTexts(const Texts& texts) override { received.push_back(texts); }
    std::vector<Texts> received;
};

} // namespace

TEST(Translation, OneEntryChangesOnlyItsText)
{
    const Texts translated = translateTexts(Texts{}, {{"1035", "Beenden"}});
    EXPECT_EQ(changedIds(Texts{}, translated), std::vector<int>{1035});
    EXPECT_EQ(translated[TextId::Quit], "Beenden");
}

TEST(Translation, KeysOutsideTheTableAndTheOtherReadersKeysAreIgnored)
{
    const Texts translated = translateTexts(
        Texts{}, {{"0001", "a"}, {"0002", "b"}, {"0003", "c"}, {"0004", "d"}, {"2009", "Autor"},
                  {"1035 ", "x"}, {" 1035", "x"}, {"01035", "x"}, {"1001", "x"}, {"9999", "x"},
                  {"language", "Deutsch"}, {"author", "A"}, {"+103", "x"}, {"1e3", "x"}});
    EXPECT_EQ(translated, Texts{});
}

TEST(Translation, LaterEntriesOverrideAndTextsStayAsWritten)
{
    const Texts translated =
        translateTexts(Texts{}, {{"1002", "Erste"}, {"1002", "Zweite"}, {"3003", "a\\nb\\nc"}, {"1035", "x\\ny"},
                                 {"6007", "Verbinde"}, {"2024", ""}});
    EXPECT_EQ(translated[TextId::Genres], "Zweite");
    EXPECT_EQ(translated[TextId::AboutText], "a\\nb\\nc"); // broken into lines where it is shown
    EXPECT_EQ(translated[TextId::Quit], "x\\ny");
    EXPECT_EQ(translated[TextId::PlayStart], "Verbinde");
    EXPECT_EQ(translated[2024], QString());
}

TEST(Translation, StartsFromTheCurrentTexts)
{
    const Texts first = translateTexts(Texts{}, {{"1035", "Beenden"}, {"1033", "Einstellungen"}});
    const Texts second = translateTexts(first, {{"1035", "Quitter"}});
    EXPECT_EQ(second[TextId::Quit], "Quitter");
    EXPECT_EQ(second[TextId::Settings], "Einstellungen");
    EXPECT_EQ(translateTexts(second, {{"1035", "Quitter"}}), second); // the same file twice: the same texts
}

TEST_F(SettingsFolders, ApplyLanguageHandsTheTextsOnFoundOrNot)
{
    writeFile(shippedLang("x.vekl"), "1035:Beenden\r\n");
    RecordingWindow window;
    applyLanguage("x.vekl", Texts{}, window);
    applyLanguage("missing.vekl", window.received.back(), window);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0][TextId::Quit], "Beenden");
    EXPECT_EQ(window.received[1], window.received[0]);
}

TEST(TranslatableWindows, EveryRegisteredWindowOnceInOrder)
{
    RecordingWindow a, b;
    TranslatableWindows windows;
    windows.add(&a);
    windows.add(&b);
    windows.add(&a);
    windows.applyTexts(Texts{});
    windows.remove(&b);
    windows.applyTexts(Texts{});
    EXPECT_EQ(a.received.size(), 2u);
    EXPECT_EQ(b.received.size(), 1u);
}
