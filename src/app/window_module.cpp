#include "app/module_entry.h"
#include "app/program_main.h"

// The window module: start-up, the window and every layer below it.
int signatureDesignerModuleMain(int argc, char **argv, const sig::ModuleStart &start)
{
    sig::ProgramHooks hooks;
    hooks.awaitFontSystem = [&start] { start.awaitFontSystem(); };
    return sig::ProgramMain(argc, argv, hooks);
}
