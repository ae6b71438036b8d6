// Lines written into list files: no line breaks or control characters in
// captions, no address that is not http or https.
#include "core/ListLine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(ListLine, CaptionsLoseEveryControlCharacterAndForgedSeparator)
{
    struct Case { QString in; QString out; };
    const Case cases[] = {
        {QStringLiteral("Jazz FM"), QStringLiteral("Jazz FM")},
        {QStringLiteral("Jazz\r\nForged%#$http://evil.test/x.pls"), QStringLiteral("Jazz Forged http://evil.test/x.pls")},
        {QStringLiteral("A\nB\rC"), QStringLiteral("A B C")},
        {QString::fromUtf16(u"Nul\0Tab\tDel\x7f" u"C1\x85" u"end", 18), QStringLiteral("Nul Tab Del C1 end")},
        {QStringLiteral("Caf\u00e9 \u20ac"), QStringLiteral("Caf\u00e9 \u20ac")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(listCaption(c.in), c.out) << c.in.toStdString();
}

TEST(ListLine, OnlyHttpAddressesWithoutControlCharactersEnterAList)
{
    struct Case { const char* address; bool accepted; };
    const Case cases[] = {
        {"http://radio.test/listen.pls", true},
        {"HTTPS://radio.test/a b.m3u", true}, // a blank is sent encoded, not refused
        {"http://radio.test/x.pls?id=1&n=2", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://radio.test/x.pls", false},
        {"radio.test/x.pls", false},
        {"http://", false},
        {"http://radio.test/x.pls\r\nForged%#$http://evil.test", false},
        {"http://radio.test/x.pls\n", false},
        {"http://radio.test/x%#$y", false},
    };
    for (const Case& c : cases) {
        const QString address = QString::fromLatin1(c.address);
        EXPECT_EQ(isListAddress(address), c.accepted) << c.address;
        EXPECT_EQ(makeListLine(QStringLiteral("T"), address).has_value(), c.accepted) << c.address;
    }
}

TEST(ListLine, EveryWrittenLineReadsBackAsOneEntry)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("favs.dat"));
    const std::vector<Station> entries{
        {QString(), QStringLiteral("Line\r\nbreak%#$http://evil.test/forged.pls"), QStringLiteral("http://a.test/1.pls")},
        {QString(), QStringLiteral("Local file"), QStringLiteral("file:///home/me/x.pls")},
        {QString(), QStringLiteral("Plain"), QStringLiteral("https://b.test/2.pls")},
    };
    ASSERT_TRUE(writeListFile(path, entries));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("Line break http://evil.test/forged.pls%#$http://a.test/1.pls\r\n"
                                         "Plain%#$https://b.test/2.pls\r\n"));
    file.close();

    // No entry that may enter the list: the file goes, as with no entry at all.
    ASSERT_TRUE(writeListFile(path, {entries[1]}));
    EXPECT_FALSE(QFile::exists(path));
}
