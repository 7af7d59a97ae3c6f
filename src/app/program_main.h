#pragma once

#include "app/display_check.h"
#include "app/fatal_error.h"
#include "ui/main_window.h"

#include <functional>

class QTranslator;

namespace sig {

class Prompts;

// What a test may put in place of the program's own parts; the defaults are the program's.
struct ProgramHooks
{
    CreatedHandler onCreated;        // empty: OnMainWindowCreated
    FatalBoxPresenter fatalBox;      // empty: the real box
    Prompts *prompts = nullptr;      // nullptr: the real dialogs
    std::function<void()> onRelease; // run right after the tile lists are released at normal exit
    // Run first, before the application object: waits for the launcher's start of fontconfig.
    std::function<void()> awaitFontSystem;
};

// The whole life of the program: the tile lists are made, the window comes up with its first preview
// drawn (by `onCreated`, run once every control exists and before the window shows), the event loop
// runs until the window is closed, the lists are released once, and 0 is returned. Without a display
// the toolkit can open (DisplayCheck), one line on standard error says so and 1 is returned. Memory
// that runs out during start-up or in any event handler ends the program through the fatal box, and
// then nothing is released.
int ProgramMain(int argc, char **argv, const ProgramHooks &hooks = {});

// The toolkit's own texts (the standard menus of fields, the buttons of message boxes, the file and
// colour dialogs) in Chinese like the rest of the window, whatever the desktop's language: loads
// Qt's qtbase_zh_CN catalogue (Debian: qt6-translations-l10n) from Qt's translations folder into
// `translator` and installs it. Without the catalogue those texts stay English; false then.
bool loadToolkitTranslations(QTranslator &translator);

// Makes the Song face of the tile captions the face of the controls' text, at the desktop's size.
// Needs the substitution table of installTileFaces or noteMissingTileFaces.
void useCaptionFaceForControls();

} // namespace sig
