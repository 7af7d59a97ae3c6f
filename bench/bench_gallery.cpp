// The gallery's list of faces for a 4-character name (galleryFaces), as the studio asks for it on every
// keystroke: the first call, which opens the character map of every face, against a repeat call, which
// finds the coverage kept. Measured in rounds (headless: QT_QPA_PLATFORM=offscreen): each round forgets
// the coverage, makes the first call, then repeats it for the same name and for the next name typed.
// The run's first call, which opens every face for the first time, and the registration of the
// bundled files before it are shown alone (once a run: run the program again for more). Prints median,
// min and max.
#include "fonts/face_catalogue.h"
#include "fonts/gallery.h"

#include <QElapsedTimer>
#include <QGuiApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace sig;

namespace {

struct Figure
{
    const char *name;
    std::vector<double> ms;
};

double timed(const std::function<qsizetype()> &call, qsizetype &listed)
{
    QElapsedTimer timer;
    timer.start();
    listed = call();
    return double(timer.nsecsElapsed()) / 1e6;
}

void report(Figure &figure)
{
    std::sort(figure.ms.begin(), figure.ms.end());
    std::printf("%-44s median %8.3f ms   min %8.3f   max %8.3f   (%zu rounds)\n", figure.name,
                figure.ms[figure.ms.size() / 2], figure.ms.front(), figure.ms.back(), figure.ms.size());
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    installTileFaces(); // as the window starts
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
    const QString name = QStringLiteral("司马相如");
    const QString typedOn = QStringLiteral("司马相"); // a keystroke later (Backspace)
    qsizetype listed = 0;
    const double registering = timed([] { return qsizetype(registerCatalogueFaces()); }, listed);
    std::printf("%-44s %8.3f ms   (%lld files)\n", "registering the bundled files (once a run)", registering,
                static_cast<long long>(listed));
    const double veryFirst = timed([&] { return galleryFaces(name).size(); }, listed);
    std::printf("%-44s %8.3f ms   (%lld faces)\n", "the run's first call after that", veryFirst,
                static_cast<long long>(listed));
    std::vector<Figure> figures = {{"first call (coverage forgotten)", {}},
                                   {"repeat call, same name", {}},
                                   {"repeat call, the next name typed", {}}};
    for (int round = 0; round < rounds; ++round) {
        forgetGalleryCoverage();
        figures[0].ms.push_back(timed([&] { return galleryFaces(name).size(); }, listed));
        figures[1].ms.push_back(timed([&] { return galleryFaces(name).size(); }, listed));
        figures[2].ms.push_back(timed([&] { return galleryFaces(typedOn).size(); }, listed));
    }
    for (Figure &figure : figures)
        report(figure);
    return 0;
}
