// A warm preview of the six tiles with a 100,000-character name in both fields, for four kinds of
// name: Chinese, Latin, Hebrew (laid out right to left) and Latin with combining marks. Each sample
// toggles 反色 so that every tile is drawn again. The figures are measured in interleaved rounds so
// that a noisy neighbour slows all alike; the CPU time the preview's thread used is measured beside
// the elapsed time, as it is much steadier while other work shares the machine. The four names take
// turns, so each preview lays its name out afresh (a surface keeps only its last three layouts).
//   bench_long_names [rounds]          median, min and max of each figure (default 15 rounds)
//   bench_long_names --raw [rounds]    one "figure<TAB>ms<TAB>cpu-ms" line a sample, for bench/long_names
#include "fonts/face_catalogue.h"
#include "tile_fixture.h"
#include "ui/preview.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

using namespace sig;

namespace {

constexpr qsizetype kLength = 100000;

QString repeated(const QString &unit)
{
    QString text;
    text.reserve(kLength + unit.size());
    while (text.size() < kLength)
        text += unit;
    text.truncate(kLength);
    return text;
}

struct Figure
{
    const char *name;
    QString text;
    std::vector<double> ms;
    std::vector<double> cpuMs;
};

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void previewWith(TileWindowFixture &fixture, const QString &name)
{
    for (int which : {1, 2})
        if (fixture.field(which)->text() != name)
            fixture.field(which)->setText(name);
    fixture.inverted()->toggle(); // a preview of unchanged inputs would draw nothing
    RenderPreview(*fixture.window);
}

void report(const char *name, const char *what, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-16s %-8s median %9.2f ms   min %9.2f   max %9.2f   (%zu rounds)\n", name, what, ms[ms.size() / 2],
                ms.front(), ms.back(), ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const bool raw = argc > 1 && std::strcmp(argv[1], "--raw") == 0;
    const int roundsArgument = raw ? 2 : 1;
    const int rounds = argc > roundsArgument ? std::max(1, std::atoi(argv[roundsArgument])) : 15;
    installTileFaces();
    TileWindowFixture fixture;
    fixture.open();
    std::vector<Figure> figures = {
        {"CJK", repeated(QStringLiteral("砚溪岚舍王羲之")), {}, {}},
        {"Latin", repeated(QStringLiteral("Wang Xizhi ")), {}, {}},
        {"Hebrew", repeated(QStringLiteral("שלום עולם ")), {}, {}},
        {"combining marks", repeated(QStringLiteral("Zoe\u0308 Nin\u0303o e\u0301\u0302 ")), {}, {}},
    };
    for (Figure &figure : figures)
        previewWith(fixture, figure.text); // warm: faces loaded, glyphs cached
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t i = 0; i < figures.size(); ++i) {
            Figure &figure = figures[(i + std::size_t(round)) % figures.size()];
            // The fields are filled outside the timed part: only the preview is measured.
            for (int which : {1, 2})
                fixture.field(which)->setText(figure.text);
            QElapsedTimer timer;
            const double cpuStart = threadCpuMs();
            timer.start();
            previewWith(fixture, figure.text);
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            const double cpuMs = threadCpuMs() - cpuStart;
            figure.ms.push_back(ms);
            figure.cpuMs.push_back(cpuMs);
            if (raw)
                std::printf("%s\t%.3f\t%.3f\n", figure.name, ms, cpuMs);
        }
    }
    if (!raw) {
        for (Figure &figure : figures) {
            report(figure.name, "elapsed", figure.ms);
            report(figure.name, "CPU", figure.cpuMs);
        }
    }
    fixture.close();
    return 0;
}
