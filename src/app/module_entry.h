#pragma once

// The program is a small launcher (app/main.cpp) and two modules it loads: the command line, which
// needs Qt Gui only, and the window, which needs Qt Widgets. Each module is linked whole, with its own
// copy of the layers below it, and the launcher loads exactly one of them into a process, so no code,
// cache or other static is ever shared or doubled between the two at run time.

namespace sig {

// What the launcher began before it loaded the module: fontconfig reading its configuration on a
// thread of its own (app/font_system_start.h). The module calls awaitFontSystem() before it makes the
// toolkit's application object or changes the environment.
struct ModuleStart
{
    void (*await)(void *context) = nullptr; // nullptr: nothing was begun
    void *context = nullptr;

    void awaitFontSystem() const
    {
        if (await != nullptr)
            await(context);
    }
};

inline constexpr char kModuleMainName[] = "signatureDesignerModuleMain";

} // namespace sig

// Each module exports this one function (the symbols of the static layers stay hidden); the launcher
// finds it by the name above and hands it main's arguments unchanged, with what it began.
extern "C" __attribute__((visibility("default"))) int signatureDesignerModuleMain(int argc, char **argv,
                                                                                  const sig::ModuleStart &start);
