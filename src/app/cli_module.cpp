#include "app/module_entry.h"
#include "cli/command_line.h"

// The command-line module: the layers from cli down, with Qt Gui and no Widgets.
int signatureDesignerModuleMain(int argc, char **argv, const sig::ModuleStart &start)
{
    return sig::runCommandLine(argc, argv, [&start] { start.awaitFontSystem(); });
}
