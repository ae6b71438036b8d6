// Switching languages: applyLanguage with a complete shipped language file
// on a loaded main form whose twenty genres hold 100 stations each, the
// file read and every menu and window text set. German and French take
// turns, so every run really changes the texts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "core/Clock.h"
#include "core/GenreTable.h"
#include "core/Globals.h"
#include "core/MenuModel.h"
#include "core/SiteConfig.h"
#include "settings/Translation.h"
#include "tests/support/NoServices.h"
#include "traymenu/Form1.h"

namespace {

class NoMessages : public Messages {
public:
    void show(const QString&, const QString&, MessageIcon) override {}
};
class NoAudio : public AudioService {
public:
    void setUp() override {}
    void release() override {}
};
class NoTray : public TrayService {
public:
    void apply(int, const QIcon&, const QString&) override {}
    void popUp(QMenu*) override {}
};

void copyShipped(const QString& name, const QString& folder)
{
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(TUNELARK_SOURCE_DIR "/lang/") + name, folder + u'/' + name);
}

void BM_ApplyLanguage(benchmark::State& state)
{
    QTemporaryDir dir;
    globals() = Globals{};
    globals().userFolder = dir.filePath(QStringLiteral("user"));
    globals().installationFolder = dir.filePath(QStringLiteral("install"));
    QDir().mkpath(globals().dataFolder());
    for (const char* name : {"deutsch.vekl", "francais.vekl"})
        copyShipped(QString::fromLatin1(name), globals().userFolder + QStringLiteral("/lang"));
    siteConfig() = SiteConfig{};
    siteConfig().directory = QStringLiteral("http://127.0.0.1:1");

    NoDownloads download;
    NoShell shell;
    NoMessages messages;
    SystemClock clock;
    NoAudio audio;
    NoTray tray;
    Form1 form(Form1Services{download, shell, messages, clock, audio, tray});
    form.load();
    for (int genre = 0; genre < kGenreCount; ++genre) {
        MenuModel& stations = *form.menus.subgenre[size_t(genre)];
        const QString command = stations.caption(0);
        const QString tag = stations.tag(0);
        stations.setCaption(0, QStringLiteral("Station 0"));
        stations.setTag(0, QStringLiteral("http://127.0.0.1:1/0.pls"));
        for (int i = 1; i < 100; ++i)
            stations.append(QStringLiteral("Station %1 of genre %2").arg(i).arg(genre),
                            QStringLiteral("http://127.0.0.1:1/%1.pls").arg(i));
        stations.append(QStringLiteral("-"));
        stations.append(command, tag);
    }

    const QString languages[] = {QStringLiteral("deutsch.vekl"), QStringLiteral("francais.vekl")};
    int turn = 0;
    for (auto _ : state) {
        globals().language = languages[turn];
        applyLanguage(languages[turn], form.texts(), form);
        turn ^= 1;
    }
    if (form.menus.mnusetup->text().isEmpty())
        state.SkipWithError("no texts set");
    state.counters["stations"] = kGenreCount * 100;
}
BENCHMARK(BM_ApplyLanguage)->Unit(benchmark::kMillisecond);

// The pure part alone: the file read into entries and laid over the texts.
void BM_TranslateTexts(benchmark::State& state)
{
    QTemporaryDir dir;
    globals().userFolder = dir.filePath(QStringLiteral("user"));
    copyShipped(QStringLiteral("deutsch.vekl"), globals().userFolder + QStringLiteral("/lang"));
    const Texts builtIn;
    for (auto _ : state)
        benchmark::DoNotOptimize(translatedTexts(builtIn, QStringLiteral("deutsch.vekl")));
}
BENCHMARK(BM_TranslateTexts)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
