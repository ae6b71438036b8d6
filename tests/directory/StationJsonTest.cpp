// The one-pass station array reader: what it reads, and what it refuses.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "directory/StationJson.h"

namespace {
// Every entry's name (or "<kind>" when it is no string), or "refused".
QStringList names(const QByteArray& json)
{
    QStringList seen;
    const bool read = readStationJson(json, [&](const StationJsonEntry& entry) {
        const JsonField& name = entry[Name];
        seen.append(name.kind == JsonField::String ? name.text : QStringLiteral("<%1>").arg(name.kind));
    });
    return read ? seen : QStringList{QStringLiteral("refused")};
}
} // namespace

TEST(StationJson, ReadsWhatAJsonParserReads)
{
    const struct {
        const char* json;
        QStringList expected;
    } cases[] = {
        {"[]", {}},
        {" \r\n[ ]\n", {}},
        {R"([{"name":"A"},{"name":"B"}])", {"A", "B"}},
        {R"([{"name":"Tab\there \"q\" back\\slash \/ \u00e9\u65e5 \ud83c\udfb5"}])",
         {QString::fromUtf8("Tab\there \"q\" back\\slash / \xc3\xa9\xe6\x97\xa5 \xf0\x9f\x8e\xb5")}},
        {R"([{"tags":{"a":[1,{"b":"]}"}]},"name":"after nesting"}])", {"after nesting"}},
        {R"([{"name":"first","name":"second"}])", {"second"}},
        {R"([{"na\u006de":"escaped key"}])", {"<0>"}},
        {R"([1, "x", null, [], {}, true])", {"<0>", "<0>", "<0>", "<0>", "<0>", "<0>"}},
        {R"([{"name":5},{"name":null},{"name":["A"]}])", {"<2>", "<5>", "<6>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(names(c.json), c.expected);
        // The reference: Qt's parser agrees that this is an array.
        EXPECT_TRUE(QJsonDocument::fromJson(c.json).isArray());
    }
}

TEST(StationJson, RefusesWhatIsNoArray)
{
    for (const char* json : {"", "{}", "null", "42", "\"[]\"", "<html>[]</html>", "[", "[{\"name\":\"A\"}",
                             "[{\"name\":\"A\"},]", "[{\"name\" \"A\"}]", "[{\"name\":\"A}]", "[{\"name\":\"A\\\"}]",
                             "[{\"name\":\"\\q\"}]", "[{\"name\":\"\\u12\"}]", "[{\"name\":tru}]", "[1 2]",
                             "[] trailing", "[{\"a\":[1,2}]", "[[[[[[[[[["}) {
        SCOPED_TRACE(json);
        EXPECT_EQ(names(json), QStringList{"refused"});
    }
}

TEST(StationJson, DeepNestingIsSteppedOverWithoutRecursion)
{
    const QByteArray deep = "[{\"x\":" + QByteArray(1000000, '[') + QByteArray(1000000, ']') + ",\"name\":\"A\"}]";
    EXPECT_EQ(names(deep), QStringList{"A"});
    EXPECT_EQ(names("[" + QByteArray(1000000, '[')), QStringList{"refused"});
}

TEST(StationJson, NumbersAndFlags)
{
    StationJsonEntry seen;
    ASSERT_TRUE(readStationJson(R"([{"bitrate":128.0,"hls":false,"lastcheckok":1,"codec":"MP3","url":-1e2}])",
                                [&](const StationJsonEntry& entry) { seen = entry; }));
    EXPECT_TRUE(seen[Bitrate].isNumber(128));
    EXPECT_EQ(seen[Hls].kind, JsonField::False);
    EXPECT_TRUE(seen[LastCheckOk].isNumber(1));
    EXPECT_EQ(seen[Codec].text, QStringLiteral("MP3"));
    EXPECT_TRUE(seen[Url].isNumber(-100));
    EXPECT_EQ(seen[UrlResolved].kind, JsonField::Missing);
}

TEST(StationJson, ANumberOutOfRangeLosesItsFieldNotTheAnswer)
{
    const struct {
        const char* value;
        JsonField::Kind kind; // Missing: the whole text is refused
        double number;
    } cases[] = {
        {"128", JsonField::Number, 128},   {"-0.5e1", JsonField::Number, -5}, {"0", JsonField::Number, 0},
        {"1E+2", JsonField::Number, 100},  {"1e400", JsonField::Other, 0},    {"-1e400", JsonField::Other, 0},
        {"1e-400", JsonField::Other, 0},   {"inf", JsonField::Missing, 0},    {"nan", JsonField::Missing, 0},
        {"+1", JsonField::Missing, 0},     {"01", JsonField::Missing, 0},     {"1.", JsonField::Missing, 0},
        {".5", JsonField::Missing, 0},     {"1e", JsonField::Missing, 0},     {"-", JsonField::Missing, 0},
    };
    for (const StationJsonField field : {Bitrate, Hls, LastCheckOk}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.value) + " in field " + std::to_string(field));
            static const char* const names[] = {"stationuuid", "name", "url", "url_resolved",
                                                "codec",       "bitrate", "hls", "lastcheckok"};
            const QByteArray json = QByteArray("[{\"") + names[field] + "\":" + c.value + ",\"name\":\"A\"},{\"name\":\"B\"}]";
            QList<StationJsonEntry> seen;
            const bool read = readStationJson(json, [&](const StationJsonEntry& entry) { seen.append(entry); });
            if (c.kind == JsonField::Missing) {
                EXPECT_FALSE(read);
                continue;
            }
            ASSERT_TRUE(read);
            ASSERT_EQ(seen.size(), 2);
            EXPECT_EQ(seen[0][field].kind, c.kind);
            EXPECT_EQ(seen[0][field].number, c.number);
            EXPECT_EQ(seen[0][Name].text, QStringLiteral("A"));
        }
    }
}

TEST(StationJson, ANameOfManyEscapesIsReadWhole)
{
    // 16 MB of escapes: read in a moment when each byte is looked at a few
    // times, far beyond the test's time-out when the scan starts over at each.
    constexpr qsizetype kEscapes = 8 * 1024 * 1024;
    QByteArray json = "[{\"name\":\"";
    json.reserve(2 * kEscapes + 64);
    for (qsizetype i = 0; i < kEscapes; ++i)
        json += "\\n";
    json += "\\\"end\"}]";
    qsizetype length = 0;
    bool endsRight = false;
    ASSERT_TRUE(readStationJson(json, [&](const StationJsonEntry& entry) {
        length = entry[Name].text.size();
        endsRight = entry[Name].text.endsWith(QStringLiteral("\n\"end"));
    }));
    EXPECT_EQ(length, kEscapes + 4);
    EXPECT_TRUE(endsRight);
}
