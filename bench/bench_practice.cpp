// The practice sheet's cost: the bytes of a 10-page A4 PDF (8 rows, 3 copies, 16 mm cells) for a
// typed Chinese name, a typed romanised name (four lines) and a drawn signature, in interleaved rounds
// (A B C, B C A, C A B, …) after one warm-up of each. Prints median, min and max. Target: 300 ms.
// Headless: QT_QPA_PLATFORM=offscreen build/bench/bench_practice [rounds].
#include "export/practice_pdf.h"
#include "fonts/face_catalogue.h"
#include "practice_fixture.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sig;

namespace {

struct Figure
{
    const char *name;
    std::function<qsizetype()> run; // the PDF's size, so that nothing is optimised away
    std::vector<double> ms;
};

double timed(const std::function<qsizetype()> &run, qsizetype &bytes)
{
    QElapsedTimer timer;
    timer.start();
    bytes = run();
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    installTileFaces();
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 21;
    PracticeSheet sheet;
    sheet.pages = 10;
    sheet.date = QDate(2026, 12, 12);
    Design chinese;
    chinese.face = practice::tileFace(3);
    Design latin;
    latin.face = QStringLiteral("Great Vibes");
    const Drawing drawn = practice::drawnSignature();
    std::vector<Figure> figures = {
        {"10 A4 pages, typed 王羲之 (tian)",
         [&] { return practicePdf(TypedSignature{QStringLiteral("王羲之"), chinese}, sheet, QStringLiteral("王羲之")).size(); }, {}},
        {"10 A4 pages, typed Wang Xizhi (lines)",
         [&] { return practicePdf(TypedSignature{QStringLiteral("Wang Xizhi"), latin}, sheet, QStringLiteral("Wang Xizhi")).size(); }, {}},
        {"10 A4 pages, drawn (tian)", [&] { return practicePdf(drawn, sheet, QStringLiteral("手写")).size(); }, {}},
    };
    qsizetype bytes = 0;
    for (Figure &figure : figures) {
        timed(figure.run, bytes); // warm-up: fonts opened, names shaped once
        std::printf("%-40s %lld bytes\n", figure.name, qlonglong(bytes));
    }
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < figures.size(); ++i) {
            Figure &figure = figures[(i + std::size_t(round)) % figures.size()];
            figure.ms.push_back(timed(figure.run, bytes));
        }
    for (Figure &figure : figures) {
        std::sort(figure.ms.begin(), figure.ms.end());
        std::printf("%-40s median %8.2f ms   min %8.2f   max %8.2f   (%zu rounds)\n", figure.name,
                    figure.ms[figure.ms.size() / 2], figure.ms.front(), figure.ms.back(), figure.ms.size());
    }
    return 0;
}
