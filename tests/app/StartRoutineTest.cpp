// The start routine's pieces that need no process: the language's splash
// line, the "-nos" switch, the folders and the path helpers.
#include "core/FileOps.h"
#include "core/Globals.h"
#include "app/StartRoutine.h"
#include "core/TextFile.h"
#include "platform/UserFolders.h"
#include "settings/LanguageFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(writeFileAtomically(path, bytes));
}

// A user folder and an installation folder in a temporary place, wired into
// globals() for the time of one test.
class StartFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        saved = globals();
        globals().userFolder = root.filePath(QStringLiteral("user"));
        globals().installationFolder = root.filePath(QStringLiteral("install"));
        QDir().mkpath(globals().userFolder);
        QDir().mkpath(globals().installationFolder);
    }
    void TearDown() override { globals() = saved; }

    QString userLang(const QString& name) const { return globals().userFolder + QStringLiteral("/lang/") + name; }
    QString shippedLang(const QString& name) const
    {
        return globals().installationFolder + QStringLiteral("/lang/") + name;
    }

    QTemporaryDir root;
    Globals saved;
};

} // namespace

TEST(LanguageFile, StripCommentFollowsTheLineRules)
{
    struct Case { const char* line; const char* stripped; };
    const Case cases[] = {
        {"1035:Can't quit", "1035:Can"},
        {"2024:use #1", "2024:use"},
        {"1002: Genres", "1002: Genres"},
        {"1002:\tGen\tres", "1002:Genres"},
        {"  0001:Bitte warten  ", "0001:Bitte warten"},
        {"a:x 'b # c", "a:x"},
        {" #0001:x", ""},
        {"2009:Autor: Name", "2009:Autor: Name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripComment(QString::fromUtf8(c.line)), QString::fromUtf8(c.stripped)) << c.line;
}

TEST(LanguageFile, ReaderYieldsEntriesInOrderAndStopsOnRequest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("x.vekl"));
    writeFile(path, "#comment:1\r\n'comment:2\r\nx\r\nno colon here\r\n0001 :five\r\n"
                    "language:Deutsch\r\n0001:Bitte warten\r\n0001:second\r\n");
    QStringList seen;
    readLanguageFile(path, [&](const QString& key, const QString& text) {
        seen << key + u'=' + text;
        return key != u"0001";
    });
    EXPECT_EQ(seen, (QStringList{QStringLiteral("0001 =five"), QStringLiteral("language=Deutsch"),
                                 QStringLiteral("0001=Bitte warten")}));
    EXPECT_EQ(firstLanguageEntry(path, QStringLiteral("0001")), QStringLiteral("Bitte warten"));
    EXPECT_EQ(firstLanguageEntry(path, QStringLiteral("3001")), QString());
    EXPECT_EQ(firstLanguageEntry(dir.filePath(QStringLiteral("missing.vekl")), QStringLiteral("0001")), QString());
}

TEST(LanguageFile, ConfiguredLanguageNeedsTwoCharactersAndNotZero)
{
    EXPECT_FALSE(isLanguageConfigured(QString()));
    EXPECT_FALSE(isLanguageConfigured(QStringLiteral("0")));
    EXPECT_FALSE(isLanguageConfigured(QStringLiteral("d")));
    EXPECT_TRUE(isLanguageConfigured(QStringLiteral("de")));
}

TEST_F(StartFolders, LanguageOnlyShippedIsReadAndCopied)
{
    writeFile(shippedLang(QStringLiteral("deutsch.vekl")), "0001:Programm wird geladen\r\n");
    globals().language = QStringLiteral("deutsch.vekl");
    EXPECT_EQ(StartRoutine::applyLanguageAtStart(), QStringLiteral("Programm wird geladen"));
    EXPECT_EQ(readTextLines(userLang(QStringLiteral("deutsch.vekl")), kLanguageFileLimit),
              QStringList{QStringLiteral("0001:Programm wird geladen")});
    EXPECT_EQ(globals().language, QStringLiteral("deutsch.vekl"));
}

TEST_F(StartFolders, UserFolderCopyWinsAndIsLeftAlone)
{
    writeFile(userLang(QStringLiteral("x.vekl")), "0001:own\r\n");
    writeFile(shippedLang(QStringLiteral("x.vekl")), "0001:shipped\r\n");
    globals().language = QStringLiteral("x.vekl");
    EXPECT_EQ(StartRoutine::applyLanguageAtStart(), QStringLiteral("own"));
    EXPECT_EQ(readTextLines(userLang(QStringLiteral("x.vekl")), kLanguageFileLimit), QStringList{QStringLiteral("0001:own")});
}

TEST_F(StartFolders, LanguageFileWithoutSplashLineKeepsBuiltInText)
{
    writeFile(userLang(QStringLiteral("x.vekl")), "language:X\r\n");
    globals().language = QStringLiteral("x.vekl");
    EXPECT_EQ(StartRoutine::applyLanguageAtStart(), QString());
    EXPECT_EQ(globals().language, QStringLiteral("x.vekl"));
}

TEST_F(StartFolders, MissingOrUnsafeLanguageFallsBackToBuiltIn)
{
    writeFile(globals().installationFolder + QStringLiteral("/secret.vekl"), "0001:outside\r\n");
    for (const char* name : {"missing.vekl", "../secret.vekl", "..", "sub/x.vekl"}) {
        globals().language = QString::fromLatin1(name);
        EXPECT_EQ(StartRoutine::applyLanguageAtStart(), QString()) << name;
        EXPECT_EQ(globals().language, QStringLiteral("0")) << name;
    }
    EXPECT_FALSE(QFile::exists(globals().userFolder + QStringLiteral("/secret.vekl")));
}

TEST_F(StartFolders, NoLanguageStepForBuiltInTexts)
{
    for (const char* language : {"", "0", "x"}) {
        globals().language = QString::fromLatin1(language);
        EXPECT_EQ(StartRoutine::applyLanguageAtStart(), QString());
        EXPECT_EQ(globals().language, QString::fromLatin1(language));
    }
    EXPECT_FALSE(QFileInfo::exists(globals().userFolder + QStringLiteral("/lang")));
}

TEST(QuietStart, OnlyTheExactSingleArgument)
{
    EXPECT_TRUE(StartRoutine::isQuietStart({QStringLiteral("-nos")}));
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("-NOS")},
                                    QStringList{QStringLiteral("-nos ")}, QStringList{QStringLiteral(" -nos")},
                                    QStringList{QStringLiteral("-nos"), QStringLiteral("x")}})
        EXPECT_FALSE(StartRoutine::isQuietStart(args)) << args.join(u'|').toStdString();
}

TEST(UserFolders, ConfigHomeFromTheEnvironment)
{
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/srv/cfg/");
    EXPECT_EQ(userFolderPath(), QStringLiteral("/srv/cfg/velquor/vek"));
    qputenv("XDG_CONFIG_HOME", "relative/cfg");
    EXPECT_EQ(userFolderPath(), QDir::homePath() + QStringLiteral("/.config/velquor/vek"));
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(makerFolder(), QDir::homePath() + QStringLiteral("/.config/velquor"));
    if (!saved.isNull())
        qputenv("XDG_CONFIG_HOME", saved);
}

TEST(FileOps, PathHelpers)
{
    EXPECT_EQ(RPP(QStringLiteral("/music")), QStringLiteral("/music/"));
    EXPECT_EQ(RPP(QStringLiteral("/music/")), QStringLiteral("/music/"));
    EXPECT_EQ(GetFileName(QStringLiteral("/a/b/player")), QStringLiteral("player"));
    EXPECT_EQ(GetFileName(QStringLiteral("player")), QStringLiteral("player"));
    EXPECT_FALSE(isIDEmode());

    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("plain")), "x");
    writeFile(dir.filePath(QStringLiteral(".hidden")), "x");
    EXPECT_TRUE(FileExists(dir.filePath(QStringLiteral("plain"))));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral(".hidden"))));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath(QStringLiteral("missing"))));
}
