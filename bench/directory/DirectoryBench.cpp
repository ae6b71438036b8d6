// Directory client speed: the page scan, the submenu rebuild, and a whole
// "Reload all" run against the directory fixture server on 127.0.0.1.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "core/Globals.h"
#include "core/TextFile.h"
#include "directory/DirectoryClient.h"
#include "directory/GenreReload.h"
#include "core/GenreTable.h"
#include "directory/PageScanner.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "platform/HttpDownload.h"
#include "platform/MenuView.h"
#include "tests/directory/DirectoryPages.h"

namespace {
constexpr int kPageStations = 1000;
constexpr int kReloadStations = 100;

class BenchMainForm : public DirectoryClient::Host, public GenreReload::Host {
public:
    explicit BenchMainForm(const QString& base) : client(*this, download, texts, base)
    {
        for (auto& menu : menus) {
            arrays.push_back(std::make_unique<MenuModel>());
            views.push_back(std::make_unique<MenuView>(*arrays.back(), &menu, nullptr, 2));
        }
    }
    int bandwidthIndex() const override { return 0; }
    QString maxentry() const override { return QStringLiteral("100"); }
    QString genreCacheKey(int genre) const override { return QLatin1String(genreKeys[static_cast<size_t>(genre)]); }
    void setFormCaption(const QString&) override {}
    void report(const QString&) override {}
    void setWorkingIcon() override {}
    void setNormalIcon() override {}
    bool isGenreVisible(int) const override { return true; }
    QString genreCaption(int genre) const override { return QLatin1String(genreCaptions[static_cast<size_t>(genre)]); }
    MenuModel& stationMenu(int genre) override { return *arrays[static_cast<size_t>(genre)]; }

    HttpDownload download{20};
    Texts texts;
    DirectoryClient client;

private:
    std::array<QMenu, kGenreCount> menus;
    std::vector<std::unique_ptr<MenuModel>> arrays;
    std::vector<std::unique_ptr<MenuView>> views;
};

void BM_ScanPage(benchmark::State& state)
{
    const QByteArray page = directory_test::listingPage(kPageStations);
    for (auto _ : state) {
        PageScan scan = scanStations(page);
        benchmark::DoNotOptimize(scan);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * page.size());
    state.counters["page_KB"] = static_cast<double>(page.size()) / 1024.0;
}
BENCHMARK(BM_ScanPage)->Unit(benchmark::kMicrosecond);

// menueinlesen as a reload runs it: scan, submenu of 1,000 items, cache file.
void BM_RebuildSubmenu(benchmark::State& state)
{
    QTemporaryDir folder;
    globals().userFolder = folder.path();
    BenchMainForm form(QStringLiteral("http://127.0.0.1:1"));
    form.client.pageText = directory_test::listingPage(kPageStations);
    form.client.currentGenre = 7;
    for (auto _ : state) {
        form.client.parsePos = 1;
        form.client.menueinlesen(form.stationMenu(7), 1, QStringLiteral("Jazz"));
    }
    state.counters["items"] = form.stationMenu(7).count();
}
BENCHMARK(BM_RebuildSubmenu)->Unit(benchmark::kMillisecond);

// Filling a shown station submenu with N stations and clearing it again:
// the time per entry must not grow with N.
void BM_FillAndClearSubmenu(benchmark::State& state)
{
    const int stations = static_cast<int>(state.range(0));
    QMenu menu;
    MenuModel model;
    MenuView view(model, &menu, nullptr, 2);
    const QString address = QStringLiteral("http://127.0.0.1:9/station.pls");
    for (auto _ : state) {
        for (int i = 0; i < stations; ++i)
            model.append(QStringLiteral("Station"), address);
        model.append(QStringLiteral("-"), QStringLiteral("-"));
        model.append(QStringLiteral("Reload"), QStringLiteral("reload"));
        model.clearToFirst();
    }
    state.counters["ns_per_entry"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * stations, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FillAndClearSubmenu)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The fixture server with one page of 100 stations per genre.
class FixtureDirectory {
public:
    FixtureDirectory()
    {
        QDir().mkpath(root.filePath("sgenre"));
        for (const char* key : genreKeys)
            writeFileAtomically(root.filePath(QStringLiteral("sgenre/%1.html").arg(QLatin1String(key))),
                                directory_test::listingPage(kReloadStations));
        server.start(QStringLiteral("python3"),
                     {QStringLiteral(TUNELARK_SOURCE_DIR "/tests/support/directory_server.py"),
                      QStringLiteral("--root"), root.path(), QStringLiteral("--port"), QStringLiteral("0")});
        if (server.waitForReadyRead(10000))
            port = QString::fromLatin1(server.readLine()).section(u' ', 1).trimmed().toInt();
    }
    ~FixtureDirectory()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    QTemporaryDir root;
    QProcess server;
    int port = 0;
};

void BM_ReloadAll(benchmark::State& state)
{
    FixtureDirectory directory;
    if (directory.port == 0) {
        state.SkipWithError("directory_server.py did not start");
        return;
    }
    QTemporaryDir folder;
    globals().userFolder = folder.path();
    globals().showreloadallwindow = QStringLiteral("0");
    BenchMainForm form(directory.base());
    GenreReload reload(form, form.client, form.texts);
    HttpDownload download(20);
    double outsideShare = 0;
    for (auto _ : state) {
        QElapsedTimer run;
        run.start();
        reload.startReloadAll();
        const double total = static_cast<double>(run.nsecsElapsed());

        // The same 19 downloads alone: what the run spends outside them is the rest.
        state.PauseTiming();
        QElapsedTimer downloads;
        downloads.start();
        for (int i = 0; i < kSearchGenre; ++i)
            download.download(DirectoryClient::buildQueryUrl(directory.base(), QLatin1String(genreKeys[size_t(i)]),
                                                             false, {}, 0, form.maxentry()));
        outsideShare += 1.0 - static_cast<double>(downloads.nsecsElapsed()) / total;
        state.ResumeTiming();
    }
    state.counters["outside_downloads_share"] = outsideShare / static_cast<double>(state.iterations());
    state.counters["stations"] = form.stationMenu(18).count() - 2;
}
BENCHMARK(BM_ReloadAll)->Unit(benchmark::kMillisecond)->Iterations(10);
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
