// The name seal at 40 mm and 600 dpi (945 pixels a side) as PNG bytes, crisp and worn, square and on
// the rim of a round seal, beside its SVG: measured in interleaved rounds so that a noisy neighbour
// slows all alike. Prints median, min and max. Headless: QT_QPA_PLATFORM=offscreen.
#include "export/seal_export.h"
#include "fonts/face_catalogue.h"
#include "fonts/gallery.h"

#include <QGuiApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sig;

namespace {

struct Figure
{
    const char *name;
    std::function<QByteArray()> run;
    std::vector<double> ms;
};

void report(Figure &figure)
{
    std::sort(figure.ms.begin(), figure.ms.end());
    std::printf("%-44s median %8.3f ms   min %8.3f   max %8.3f   (%zu rounds)\n", figure.name,
                figure.ms[figure.ms.size() / 2], figure.ms.front(), figure.ms.back(), figure.ms.size());
}

Seal sealOf(SealShape shape, SealStyle style, SealSuffix suffix, std::optional<quint32> seed)
{
    Seal seal;
    seal.shape = shape;
    seal.style = style;
    seal.suffix = suffix;
    seal.sizeMm = 40;
    seal.dpi = 600;
    seal.wearSeed = seed;
    return seal;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    installTileFaces();
    registerCatalogueFaces();
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
    const Seal square = sealOf(SealShape::Square, SealStyle::Zhu, SealSuffix::None, std::nullopt);
    const Seal worn = sealOf(SealShape::Square, SealStyle::Bai, SealSuffix::None, 7u);
    const Seal rim = sealOf(SealShape::Round, SealStyle::Zhu, SealSuffix::ZhiYin, 7u);
    const QString name = QStringLiteral("王羲之");
    const QString longName = QStringLiteral("司马相如");
    std::vector<Figure> figures = {
        {"王羲之 square 朱文, PNG bytes",
         [&] { return sealBytes(sealCarving(name, square).characters, square, ExportFormat::Png); }, {}},
        {"王羲之 square 白文 worn, PNG bytes",
         [&] { return sealBytes(sealCarving(name, worn).characters, worn, ExportFormat::Png); }, {}},
        {"司马相如之印 round rim worn, PNG bytes",
         [&] { return sealBytes(sealCarving(longName, rim).characters, rim, ExportFormat::Png); }, {}},
        {"王羲之 square 白文 worn, SVG bytes",
         [&] { return sealBytes(sealCarving(name, worn).characters, worn, ExportFormat::Svg); }, {}},
    };
    for (Figure &figure : figures) {
        if (figure.run().isEmpty()) // warm: faces loaded; and nothing measured that draws nothing
            qFatal("%s: no bytes", figure.name);
    }
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            Figure &figure = figures[(i + std::size_t(round)) % figures.size()];
            QElapsedTimer timer;
            timer.start();
            const QByteArray bytes = figure.run();
            figure.ms.push_back(double(timer.nsecsElapsed()) / 1e6);
            if (bytes.isEmpty())
                return 1;
        }
    }
    for (Figure &figure : figures)
        report(figure);
    return 0;
}
