#include "EngineSettings.h"
#include "PluginRegistry.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tla;

TEST(EngineSettings, SiteConfigSetsBufferAndOutput)
{
    struct Case {
        const char* text;
        int netBufferMs;
        const char* output;
    };
    const Case cases[] = {
        {"", kDefaultNetBufferMs, "auto"},
        {"netbuffer=3500\r\naudio_output=null\r\n", 3500, "null"},
        {" netbuffer = 900 \n audio_output = wav:/tmp/a b.wav \n", 900, "wav:/tmp/a b.wav"},
        {"netbuffer=12abc\naudio_output=\n", kDefaultNetBufferMs, "auto"},
        {"netbuffer=5\n", 200, "auto"},          // clamped to a usable minimum
        {"directory=http://x\ntimeout=3\n", kDefaultNetBufferMs, "auto"}, // the program's keys
    };
    for (const Case& c : cases) {
        EngineSettings settings;
        applySiteConfigText(settings, c.text);
        EXPECT_EQ(settings.netBufferMs, c.netBufferMs) << c.text;
        EXPECT_EQ(settings.audioOutput, c.output) << c.text;
    }
}

TEST(EngineSettings, ReconnectTriesComeFromTheSiteConfigOrTheEnvironment)
{
    const std::pair<const char*, int> cases[] = {
        {"", kDefaultReconnectTries}, {"reconnect=0\n", 0},   {"reconnect = 12\r\n", 12},
        {"reconnect=-3\n", 0},       {"reconnect=1000\n", 100}, {"reconnect=many\n", kDefaultReconnectTries},
    };
    for (auto [text, tries] : cases) {
        EngineSettings settings;
        applySiteConfigText(settings, text);
        EXPECT_EQ(settings.reconnectTries, tries) << text;
    }
    ::setenv("TUNELARK_RECONNECT", "2", 1);
    EngineSettings settings = loadEngineSettings("/nonexistent-folder");
    ::unsetenv("TUNELARK_RECONNECT");
    EXPECT_EQ(settings.reconnectTries, 2);
}

TEST(EngineSettings, EnvironmentOverridesTheSiteConfig)
{
    ::setenv("TUNELARK_NETBUFFER", "4000", 1);
    ::setenv("TUNELARK_AUDIO_OUTPUT", "null", 1);
    EngineSettings settings = loadEngineSettings("/nonexistent-folder");
    ::unsetenv("TUNELARK_NETBUFFER");
    ::unsetenv("TUNELARK_AUDIO_OUTPUT");
    EXPECT_EQ(settings.netBufferMs, 4000);
    EXPECT_EQ(settings.audioOutput, "null");
}

TEST(PluginPath, BareNamesAreLookedForHereThenInTheEngineFolder)
{
    EXPECT_EQ(resolvePluginPath("/opt/x/libp.so", "/engine"), "/opt/x/libp.so");
    EXPECT_EQ(resolvePluginPath("sub/libp.so", "/engine"), "sub/libp.so");
    EXPECT_EQ(resolvePluginPath("surely-not-here.so", "/engine"), "/engine/surely-not-here.so");
}

TEST(PluginRegistry, RefusesMissingFilesNonPluginsAndASecondLoad)
{
    int error = 0;
    EXPECT_EQ(pluginRegistry().load("/nonexistent/libx.so", error), 0u);
    EXPECT_EQ(error, 2);
    EXPECT_EQ(pluginRegistry().load(TLA_NOT_A_PLUGIN_PATH, error), 0u); // loads, but is no plug-in
    EXPECT_EQ(error, 41);
    std::uint32_t plugin = pluginRegistry().load(TLA_AAC_PLUGIN_PATH, error);
    ASSERT_NE(plugin, 0u);
    EXPECT_EQ(pluginRegistry().load(TLA_AAC_PLUGIN_PATH, error), 0u);
    EXPECT_EQ(error, 14);
    pluginRegistry().unloadAll();
    EXPECT_FALSE(pluginRegistry().unload(plugin));
}
