// The studio's costs, in interleaved rounds: opening it on a tile until every part of it has been
// painted once, and a keystroke in its name until the visible gallery and the design are painted
// again (each keystroke makes a name not seen before, so nothing comes from the studio's caches but
// the faces themselves). Then the memory the studio adds to the window with 30 faces' cards drawn.
// Prints median, min and max. Headless: QT_QPA_PLATFORM=offscreen.
#include "fonts/face_catalogue.h"
#include "tile_fixture.h"
#include "ui/studio_faces.h"
#include "ui/studio_gallery.h"
#include "ui/studio_view.h"
#include "ui/studio_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace sig;

namespace {

struct Figure
{
    const char *name;
    std::function<void()> run;
    std::vector<double> ms;
};

void report(Figure &figure)
{
    std::sort(figure.ms.begin(), figure.ms.end());
    std::printf("%-40s median %8.3f ms   min %8.3f   max %8.3f   (%zu rounds)\n", figure.name,
                figure.ms[figure.ms.size() / 2], figure.ms.front(), figure.ms.back(), figure.ms.size());
}

double timed(const std::function<void()> &run)
{
    QElapsedTimer timer;
    timer.start();
    run();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Resident memory of this process now, in MB.
double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

StudioRequest requestFor(TileWindowFixture &fixture, const QString &name)
{
    return {2, fixture.tiles->TileCaptions().item(2), name, Design{fixture.tiles->TileFonts().item(2), {}, {}, 0, 0, 0,
                                                                      0xFF000000u, 0}};
}

// A name not typed before: the characters cycle through a list, the count grows.
QString nextName(int n)
{
    static const QString characters = QStringLiteral("羲之献颜真卿柳公权欧阳询褚遂良虞世南赵孟頫米芾苏轼黄庭坚蔡襄怀素张旭");
    return QStringLiteral("王") + characters[n % characters.size()] + characters[(n / characters.size()) % characters.size()];
}

} // namespace

// The studio opened in a process that has drawn nothing else in it: the memory it adds to the window.
int measureMemory(TileWindowFixture &fixture, double windowAlone)
{
    studioFaces(QStringLiteral("王羲之"));
    studioFaces(QStringLiteral("Wang Xizhi"));
    std::printf("resident memory after listing the faces alone: +%.1f MB\n", residentMb() - windowAlone);
    auto *studio = new StudioWindow(fixture.prompts, fixture.window.get());
    studio->openOn(requestFor(fixture, QStringLiteral("王羲之")));
    studio->grab();
    // 30 faces drawn: a Latin name (most installed faces draw it), scrolled through until 30 cards
    // have been painted.
    studio->nameField()->setText(QStringLiteral("Wang Xizhi"));
    StudioGallery *gallery = studio->gallery();
    const int before = gallery->picturesMade();
    QScrollBar *bar = gallery->verticalScrollBar();
    for (int top = 0; gallery->picturesMade() - before < 30 && top <= bar->maximum() + bar->pageStep();
         top += bar->pageStep()) {
        bar->setValue(top);
        gallery->viewport()->grab();
    }
    std::printf("faces listed for a Latin name: %lld, cards drawn: %d\n", qlonglong(gallery->shownFamilies().size()),
                gallery->picturesMade() - before);
    std::printf("resident memory: window alone %.1f MB, with the studio and those cards %.1f MB: +%.1f MB\n",
                windowAlone, residentMb(), residentMb() - windowAlone);
    fixture.close();
    return 0;
}

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    installTileFaces();
    TileWindowFixture fixture;
    fixture.open();
    const bool memoryOnly = argc > 1 && QByteArray(argv[1]) == "memory";
    const int rounds = argc > 1 && !memoryOnly ? std::max(3, std::atoi(argv[1])) : 31;
    QApplication::processEvents();
    const double windowAlone = residentMb();
    if (memoryOnly)
        return measureMemory(fixture, windowAlone);
    if (argc > 1 && QByteArray(argv[1]) == "cold") {
        // The first open taken apart: the face list alone first (it opens every installed family).
        const double faces = timed([] { studioFaces(QStringLiteral("王羲之")); });
        std::printf("cold studioFaces: %.1f ms, then the first open %.1f ms\n", faces, timed([&] {
                        auto *studio = new StudioWindow(fixture.prompts, fixture.window.get());
                        studio->openOn(requestFor(fixture, QStringLiteral("王羲之")));
                        studio->grab();
                    }));
        return 0;
    }

    // The first open of the run, fonts cold for the studio: what the person waits for once.
    StudioWindow *kept = nullptr;
    const double firstOpen = timed([&] {
        kept = new StudioWindow(fixture.prompts, fixture.window.get());
        kept->openOn(requestFor(fixture, QStringLiteral("王羲之")));
        kept->grab();
    });
    int typed = 0;
    std::vector<Figure> figures = {
        {"open the studio to its first full paint",
         [&] {
             auto *studio = new StudioWindow(fixture.prompts, fixture.window.get());
             studio->openOn(requestFor(fixture, nextName(typed++)));
             studio->grab();
             delete studio;
         },
         {}},
        {"a keystroke: visible gallery + design",
         [&] {
             QLineEdit *field = kept->nameField();
             field->setText(nextName(typed++).left(2));
             QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, nextName(typed++).right(1), Qt::NoModifier);
             kept->gallery()->viewport()->grab();
             kept->view()->grab();
         },
         {}},
        {"of which: studioFaces(name)", [&] { studioFaces(nextName(typed++)); }, {}},
    };
    for (int round = 0; round < rounds; ++round)
        for (std::size_t i = 0; i < figures.size(); ++i) {
            Figure &figure = figures[(i + std::size_t(round)) % figures.size()];
            figure.ms.push_back(timed(figure.run));
        }
    std::printf("%-40s %8.3f ms (once)\n", "first open of the run", firstOpen);
    for (Figure &figure : figures)
        report(figure);
    fixture.close();
    return 0;
}

