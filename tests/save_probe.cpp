// Opens the real window, answers the save dialog with argv[1] and presses 保存图片. Prints
// "warning: <title>|<text>" for a failure box, then "done". With "--file-size-limit N" the process
// may write files of at most N bytes, as on a full disk (SIGXFSZ ignored, so writes fail instead).
#include "app/fatal_error.h"
#include "app/globals.h"
#include "fake_prompts.h"
#include "fonts/face_catalogue.h"
#include "ui/main_window.h"
#include "ui/sheet_save.h"

#include <QApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

using namespace sig;

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    if (argc == 4 && std::strcmp(argv[2], "--file-size-limit") == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = std::strtoull(argv[3], nullptr, 10);
        const rlimit fileSize{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            return 3;
    }
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    installTileFaces();
    FatalErrorBox report;
    std::unique_ptr<TileSet> tiles = InitGlobals(report);
    {
        const QString path = QString::fromLocal8Bit(argv[1]);
        FakePrompts prompts;
        prompts.savePath = [path](const SaveDialogRequest &) { return std::optional<QString>(path); };
        prompts.saveWarning = [](const QString &title, const QString &text) {
            std::printf("warning: %s|%s\n", qUtf8Printable(title), qUtf8Printable(text));
            std::fflush(stdout);
        };
        std::unique_ptr<MainWindow> window = loadMainWindow(*tiles, prompts, &OnMainWindowCreated);
        SaveSheet(*window);
    }
    FreeGlobals(tiles);
    std::printf("done\n");
    std::fflush(stdout); // before any exit handler, a leak check included, can end the process
    return 0;
}
