// The language files shipped in lang/: complete, and readable by the rule.
#include "core/Texts.h"
#include "settings/LanguageFile.h"
#include "settings/Translation.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <map>

namespace {
QString shippedFolder()
{
    return QStringLiteral(TUNELARK_TEST_SOURCE_DIR "/lang");
}
} // namespace

TEST(ShippedLanguageFiles, GermanFrenchAndSpanishAreShipped)
{
    const QStringList names = QDir(shippedFolder()).entryList({QStringLiteral("*.vekl")}, QDir::Files, QDir::Name);
    EXPECT_EQ(names, (QStringList{"deutsch.vekl", "espanol.vekl", "francais.vekl"}));
}

TEST(ShippedLanguageFiles, EveryIdOnceAndNoTextTheReaderWouldCut)
{
    const QStringList names = QDir(shippedFolder()).entryList({QStringLiteral("*.vekl")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = shippedFolder() + u'/' + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        EXPECT_EQ(decodeLanguageText(bytes), QString::fromUtf8(bytes)) << "not UTF-8";

        // Every line that is no comment line is an entry, and holds no
        // character that would start a comment.
        std::map<QString, int> seen;
        for (const QString& line : decodeLanguageText(bytes).split(u'\n')) {
            QString raw = line;
            if (raw.endsWith(u'\r'))
                raw.chop(1);
            if (raw.isEmpty() || raw.startsWith(u'#'))
                continue;
            EXPECT_FALSE(raw.contains(u'\'') || raw.contains(u'#')) << raw.toStdString();
            EXPECT_TRUE(raw.contains(u':')) << raw.toStdString();
            ++seen[raw.left(raw.indexOf(u':'))];
        }
        for (const auto& [id, builtIn] : Texts::builtInTable()) {
            const QString key = QStringLiteral("%1").arg(id, 4, 10, QChar(u'0'));
            EXPECT_EQ(seen[key], 1) << key.toStdString();
        }
        EXPECT_EQ(seen["language"], 1);
        EXPECT_EQ(seen["author"], 1);
        for (const auto& [key, count] : seen) {
            EXPECT_TRUE(key == u"language" || key == u"author" || Texts::isKnownId(key.toInt()))
                << "unknown key " << key.toStdString();
        }

        // And the reader takes every text as written: none is empty.
        for (const LanguageEntry& entry : readLanguageEntries(path))
            EXPECT_FALSE(entry.text.isEmpty()) << entry.key.toStdString();
        // The translation changes the menus' texts.
        const Texts translated = translateTexts(Texts{}, readLanguageEntries(path));
        EXPECT_NE(translated[TextId::Settings], Texts::builtIn(TextId::Settings));
    }
}
