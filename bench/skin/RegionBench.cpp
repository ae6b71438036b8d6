// Building window shapes: the program's skins, and a worst case of noise where
// almost every pixel starts or ends a run.
#include "resources/Resources.h"
#include "skin/SkinModule.h"

#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

namespace {

void BM_MakeRegionSkin(benchmark::State& state)
{
    const QImage skin = imageListPicture(int(state.range(0))).toImage();
    for (auto _ : state)
        benchmark::DoNotOptimize(makeRegion(skin));
    state.SetItemsProcessed(state.iterations() * skin.width() * skin.height());
    state.SetLabel(QStringLiteral("%1x%2").arg(skin.width()).arg(skin.height()).toStdString());
}
BENCHMARK(BM_MakeRegionSkin)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMicrosecond);

void BM_MakeRegionNoise(benchmark::State& state)
{
    QImage noise(1024, 768, QImage::Format_RGB32);
    QRandomGenerator random(3);
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, random.bounded(2) ? qRgb(255, 0, 255) : qRgb(10, 20, 30));
    noise.setPixel(0, 0, qRgb(255, 0, 255));
    for (auto _ : state)
        benchmark::DoNotOptimize(makeRegion(noise));
    state.SetItemsProcessed(state.iterations() * noise.width() * noise.height());
}
BENCHMARK(BM_MakeRegionNoise)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
