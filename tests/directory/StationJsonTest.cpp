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
