#include "app/program_main.h"

#include "app/globals.h"
#include "fonts/face_catalogue.h"
#include "fonts/font_record.h"
#include "ui/prompts.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <cfenv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>

namespace sig {

namespace {

// Round to nearest; every floating-point exception masked, so a bad operation gives NaN or infinity.
void setUpRealArithmetic()
{
    std::fesetround(FE_TONEAREST);
    std::fenv_t environment;
    std::feholdexcept(&environment);
}

// The application whose every event handler reports exhausted memory instead of letting the
// exception out of the event loop, where it would end the program with nothing said.
class Application : public QApplication
{
public:
    Application(int &argc, char **argv, FatalReport &report)
        : QApplication(argc, argv)
        , m_report(&report)
    {}

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::bad_alloc &) {
            m_report->FatalRuntimeError(0, allocationFailureMessage());
        }
    }

private:
    FatalReport *m_report;
};

int runProgram(int argc, char **argv, const ProgramHooks &hooks, FatalReport &report)
{
    // Before the toolkit starts, which changes the environment that fontconfig may still be reading.
    if (hooks.awaitFontSystem)
        hooks.awaitFontSystem();
    std::optional<Application> application;
    {
        // Without a display the toolkit would abort with a core dump: the check says so instead.
        const DisplayCheck check;
        application.emplace(argc, argv, report);
    }
    QTranslator toolkitTexts; // outlives the window
    try {
        loadToolkitTranslations(toolkitTexts);
        QApplication::setApplicationName(QStringLiteral("signature-designer"));
        QApplication::setDesktopFileName(QStringLiteral(SIGNATURE_APP_ID));
        QDir::setCurrent(QApplication::applicationDirPath());
        // Before anything asks for a font (the toolkit reads the font list once): the tiles' files
        // are then known from fontconfig's cache, and the first tile drawn opens only what it draws.
        registerTileFacesFromCache();
        noteMissingTileFaces(); // the files themselves are opened when a tile is first drawn
        useCaptionFaceForControls();
        setUpRealArithmetic();
        std::unique_ptr<TileSet> tiles = InitGlobals(report);
        DialogPrompts dialogs;
        Prompts &prompts = hooks.prompts != nullptr ? *hooks.prompts : dialogs;
        {
            // Either the window comes up or an exception (memory) ends the program here.
            const CreatedHandler onCreated = hooks.onCreated ? hooks.onCreated : CreatedHandler(&OnMainWindowCreated);
            const std::unique_ptr<MainWindow> window = loadMainWindow(*tiles, prompts, onCreated);
            QApplication::exec();
        }
        // The window is gone; the lists go once, after the loop, and never after a fatal error.
        FreeGlobals(tiles);
        if (hooks.onRelease)
            hooks.onRelease();
        // Qt 6.4's Wayland plug-in can deadlock while the application object is destroyed: one of its
        // event threads waits for a read of the display that no thread will do any more, and the
        // process stays behind the closed window. Everything is released and saved by now, so on
        // Wayland the process ends here, with the status the window's close gives.
        if (QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))) {
            std::fflush(nullptr);
            std::_Exit(0);
        }
    } catch (const std::bad_alloc &) {
        report.FatalRuntimeError(0, allocationFailureMessage()); // while the window still stands
    }
    return 0;
}

} // namespace

// The controls' text, Chinese and Latin alike, in the Song face that the tile captions are drawn in
// (found through the substitution table, so noteMissingTileFaces or installTileFaces must have run),
// at the desktop's size. One face that has both scripts: no second CJK face loaded at start (about
// 4 MB of font pages), and no list of fallback fonts ranked at start (the toolkit ranks every
// installed font, about 3 ms, for each script of a font that names more than one family). Characters
// the face lacks still fall back, when first drawn. Without a Song face the desktop's font stays.
void useCaptionFaceForControls()
{
    const std::optional<QString> song = installedFamilyFor(QStringLiteral("宋体"));
    if (!song)
        return;
    QFont font = QApplication::font();
    font.setFamilies({*song});
    QApplication::setFont(font);
}

bool loadToolkitTranslations(QTranslator &translator)
{
    if (!translator.load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

int ProgramMain(int argc, char **argv, const ProgramHooks &hooks)
{
    FatalErrorBox report(hooks.fatalBox);
    try {
        return runProgram(argc, argv, hooks, report);
    } catch (const std::bad_alloc &) {
        report.FatalRuntimeError(0, allocationFailureMessage()); // before the toolkit was up: on standard error
    }
}

} // namespace sig
