#include "app/module_entry.h"
#include "app/program_main.h"

// The window module: start-up, the window and every layer below it.
int signatureDesignerModuleMain(int argc, char **argv)
{
    return sig::ProgramMain(argc, argv);
}
