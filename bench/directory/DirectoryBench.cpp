// Directory client speed: the page scan and the radio-browser answer read, the
// submenu rebuild from each, a genre reload from each fixture server and a
// whole "Reload all" run against the page fixture server, all on 127.0.0.1.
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
#include "directory/PageDirectory.h"
#include "directory/RadioBrowserDirectory.h"
#include "directory/RadioBrowserStations.h"
#include "directory/StationJson.h"
#include "directory/GenreReload.h"
#include "core/GenreTable.h"
#include "directory/PageScanner.h"
#include "core/MenuModel.h"
#include "core/Texts.h"
#include "platform/HttpDownload.h"
#include "platform/MenuView.h"
#include "tests/directory/DirectoryPages.h"
#include "tests/support/OwnedDirectoryModels.h"
#include "tests/directory/RadioBrowserAnswers.h"

#include <functional>

namespace {
constexpr int kPageStations = 1000;
constexpr int kReloadStations = 100;

using SourceMaker = std::function<std::unique_ptr<DirectorySource>(Downloader&)>;

SourceMaker pagesAt(const QString& base)
{
    return [base](Downloader&) { return std::make_unique<PageDirectory>(base); };
}

SourceMaker serviceAt(const QString& base)
{
    return [base](Downloader& download) {
        return std::make_unique<RadioBrowserDirectory>(base, download, makeNetworkClickCounter());
    };
}

class BenchMainForm : public OwnedDirectoryModels, public DirectoryHost {
public:
    explicit BenchMainForm(const QString& base) : BenchMainForm(pagesAt(base)) {}
    explicit BenchMainForm(const SourceMaker& makeSource)
        : client(*this, download, texts, models, makeSource(download))
    {
        models.maxentry = QStringLiteral("100");
        for (size_t i = 0; i < menus.size(); ++i)
            views.push_back(std::make_unique<MenuView>(*models.subgenre[i], &menus[i], nullptr, 2));
    }
    void setFormCaption(const QString&) override {}
    void report(const QString&) override {}
    void setWorkingIcon() override {}
    void setNormalIcon() override {}
    MenuModel& stationMenu(int genre) { return models.stations(genre); }

    HttpDownload download{20};
    Texts texts;
    DirectoryClient client;

private:
    std::array<QMenu, kGenreCount> menus;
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

// The same 1,000 stations as a radio-browser answer.
void BM_ReadServiceAnswer(benchmark::State& state)
{
    const QByteArray answer = directory_test::stationArray(kPageStations);
    for (auto _ : state) {
        RadioBrowserAnswer read = readRadioBrowserStations(answer, -1, 999);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.size());
    state.counters["answer_KB"] = static_cast<double>(answer.size()) / 1024.0;
}
BENCHMARK(BM_ReadServiceAnswer)->Unit(benchmark::kMicrosecond);

// One station whose name is range(0) KB of "\\n" escapes, as a hostile or
// broken answer may send it: the read must grow with the length, not faster.
void BM_ReadEscapedName(benchmark::State& state)
{
    const qsizetype bytes = state.range(0) * 1024;
    QByteArray name;
    name.reserve(bytes);
    while (name.size() + 2 <= bytes)
        name += "\\n";
    const QByteArray answer = "[{\"name\":\"" + name + "x\",\"url\":\"http://a.test/\"}]";
    for (auto _ : state) {
        qsizetype length = 0;
        readStationJson(answer, [&](const StationJsonEntry& entry) { length = entry[Name].text.size(); });
        benchmark::DoNotOptimize(length);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * answer.size());
    state.counters["answer_KB"] = static_cast<double>(answer.size()) / 1024.0;
}
BENCHMARK(BM_ReadEscapedName)->Arg(256)->Arg(2048)->Arg(8192)->Unit(benchmark::kMillisecond);

// menueinlesen as a reload runs it: read the answer, submenu of 1,000 items,
// cache file; from a directory page (range 0) or from the radio-browser answer
// with the same 1,000 stations (range 1).
void BM_RebuildSubmenu(benchmark::State& state)
{
    const bool service = state.range(0) == 1;
    QTemporaryDir folder;
    globals().userFolder = folder.path();
    const QString nowhere = QStringLiteral("http://127.0.0.1:1");
    BenchMainForm form(service ? serviceAt(nowhere) : pagesAt(nowhere));
    const QByteArray page = service ? directory_test::stationArray(kPageStations)
                                    : directory_test::listingPage(kPageStations);
    form.models.mgenre->open(7);
    for (auto _ : state)
        form.client.menueinlesen(page, form.stationMenu(7), 1, QStringLiteral("Jazz"));
    state.SetLabel(service ? "radio-browser" : "pages");
    state.counters["items"] = form.stationMenu(7).count();
}
BENCHMARK(BM_RebuildSubmenu)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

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

// A fixture server script started on a free port.
class FixtureDirectory {
public:
    // The page directory with one page of `stations` stations per genre.
    explicit FixtureDirectory(int stations = kReloadStations)
    {
        QDir().mkpath(root.filePath("sgenre"));
        for (const char* key : genreKeys)
            writeFileAtomically(root.filePath(QStringLiteral("sgenre/%1.html").arg(QLatin1String(key))),
                                directory_test::listingPage(stations));
        start(QStringLiteral("directory_server.py"), {QStringLiteral("--root"), root.path()});
    }
    // The radio-browser service with the stations of answer.
    explicit FixtureDirectory(const QByteArray& answer)
    {
        writeFileAtomically(root.filePath("stations.json"), answer);
        start(QStringLiteral("radiobrowser_server.py"), {QStringLiteral("--stations"), root.filePath("stations.json")});
    }
    ~FixtureDirectory()
    {
        server.terminate();
        server.waitForFinished(5000);
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }

    void start(const QString& script, QStringList arguments)
    {
        arguments.prepend(QStringLiteral(TUNELARK_SOURCE_DIR "/tests/support/") + script);
        arguments << QStringLiteral("--port") << QStringLiteral("0");
        server.start(QStringLiteral("python3"), arguments);
        if (server.waitForReadyRead(10000))
            port = QString::fromLatin1(server.readLine()).section(u' ', 1).trimmed().toInt();
    }

    QTemporaryDir root;
    QProcess server;
    int port = 0;
};

// One genre reload of 1,000 stations: download, read, submenu and cache file,
// from the page directory (range 0) or the radio-browser service (range 1).
void BM_GenreReload(benchmark::State& state)
{
    const bool service = state.range(0) == 1;
    FixtureDirectory directory = service ? FixtureDirectory(directory_test::stationArray(kPageStations))
                                         : FixtureDirectory(kPageStations);
    if (directory.port == 0) {
        state.SkipWithError("the fixture server did not start");
        return;
    }
    QTemporaryDir folder;
    globals().userFolder = folder.path();
    BenchMainForm form(service ? serviceAt(directory.base()) : pagesAt(directory.base()));
    form.models.maxentry = QString::number(kPageStations);
    form.models.mgenre->open(7);
    for (auto _ : state)
        form.client.queryDirectory(QStringLiteral("Jazz"), form.stationMenu(7), 1, false);
    state.SetLabel(service ? "radio-browser" : "pages");
    state.counters["items"] = form.stationMenu(7).count();
}
BENCHMARK(BM_GenreReload)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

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
    GenreReload reload(form, form.client, form.models, form.texts);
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
            download.download(PageDirectory::buildQueryUrl(directory.base(), QLatin1String(genreKeys[size_t(i)]),
                                                             false, {}, 0, form.models.maxentry));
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
