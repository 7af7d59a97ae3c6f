// Runs the real program and, once its window is up, does what the first argument says:
//   item0  read item 0 of TilePanels      item7  read item 7 of TileFonts
//   close  close the window normally      oom    grow a tile list beyond any memory
//   oom-event  ask the toolkit for more memory than there is, in an event handler
//   oom-start  the same in the window's created handler, during start-up
// The fatal box prints its title and text to stdout instead of waiting for a click. When the tile lists
// are released at normal exit, "exit: lists released" is printed.
#include "app/fatal_error.h"
#include "app/globals.h"
#include "app/program_main.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

using namespace sig;

namespace {

const char *g_mode = "";
TileSet *g_tiles = nullptr; // the program's, from the created handler on

void printBox(const QString &title, const QString &text)
{
    std::printf("title: %s\ntext: %s\n", title.toUtf8().constData(), text.toUtf8().toPercentEncoding().constData());
}

// Caps the address space 256 MiB above what the process uses now.
void capAddressSpace()
{
    rlimit space{};
    getrlimit(RLIMIT_AS, &space);
    std::FILE *status = std::fopen("/proc/self/status", "r");
    char line[256];
    rlim_t size = 0;
    while (status != nullptr && std::fgets(line, sizeof line, status) != nullptr)
        if (std::strncmp(line, "VmSize:", 7) == 0)
            size = std::strtoull(line + 7, nullptr, 10) * 1024;
    if (status != nullptr)
        std::fclose(status);
    space.rlim_cur = size + (rlim_t(256) << 20);
    setrlimit(RLIMIT_AS, &space);
}

// Under the cap, a tile list grows until its next doubling cannot be had. Items without text
// allocate nothing themselves.
void growBeyondMemory()
{
    capAddressSpace();
    static TileList<TileText> list(g_tiles->report());
    for (;;)
        list.append(TileText());
}

// Under the cap, asks the toolkit for a gigabyte, which it answers with std::bad_alloc.
void allocateBeyondMemory()
{
    capAddressSpace();
    const QByteArray huge(qsizetype(1) << 30, 'x');
    std::printf("allocated %lld bytes\n", static_cast<long long>(huge.size()));
}

// The created handler of the oom-start mode: the window's controls exist, memory runs out.
void created(MainWindow &window)
{
    g_tiles = &window.tiles();
    OnMainWindowCreated(window);
    if (std::strcmp(g_mode, "oom-start") == 0)
        allocateBeyondMemory();
}

void actOnceShown()
{
    QTimer::singleShot(0, qApp, [] {
        std::printf("running: %d tiles\n", g_tiles->TilePanels().count());
        if (std::strcmp(g_mode, "item0") == 0)
            (void)g_tiles->TilePanels().item(0);
        else if (std::strcmp(g_mode, "item7") == 0)
            (void)g_tiles->TileFonts().item(7);
        else if (std::strcmp(g_mode, "oom") == 0)
            growBeyondMemory();
        else if (std::strcmp(g_mode, "oom-event") == 0)
            allocateBeyondMemory();
        else
            QApplication::closeAllWindows();
    });
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(actOnceShown)

int main(int argc, char **argv)
{
    g_mode = argc > 1 ? argv[1] : "close";
    int qtArgc = 1;
    ProgramHooks hooks;
    hooks.onCreated = &created;
    hooks.fatalBox = &printBox;
    hooks.onRelease = [] {
        std::printf("exit: lists released\n");
        std::fflush(stdout);
    };
    return ProgramMain(qtArgc, argv, hooks);
}
