#include "app/font_system_start.h"
#include "app/module_entry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>

// The one command: with arguments the command line draws without a window, without any it opens the
// window. This launcher links neither Qt nor the program's layers; it loads the one module that the
// arguments ask for, so the command line never maps Qt Widgets nor the window's code. The modules lie
// at the same place relative to this executable in the build tree and after `cmake --install` (or in
// the Debian package), so a moved install tree still finds its own.
//
// It needs the C library alone (no C++ library, no std::string): every library a process has mapped
// before the module is searched first for every symbol the module's libraries ask for, so each one
// here would make loading the toolkit slower.
namespace sig {
namespace {

constexpr std::size_t kPathRoom = 4096;

// Under the address sanitizer fontconfig starts where it is first used, as without the launcher's
// thread: its configuration parser never frees about 0.8 KB, which the leak check reports whenever
// fontconfig has started and the program ends without using it (help, version, a usage error).
#ifdef __SANITIZE_ADDRESS__
constexpr bool kStartFontsEarly = false;
#else
constexpr bool kStartFontsEarly = true;
#endif

// Writes the path of `module` into `path`: the folder of this executable, as the kernel knows it
// (symbolic links resolved), then the modules' folder. False after one line on standard error.
bool modulePath(const char *module, char (&path)[kPathRoom])
{
    char program[kPathRoom];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof program) {
        std::fprintf(stderr, "signature-designer: cannot find its own folder (/proc/self/exe)\n");
        return false;
    }
    program[length] = '\0';
    char *slash = program + length;
    while (slash != program && *slash != '/')
        --slash;
    *slash = '\0';
    const int written = std::snprintf(path, sizeof path, "%s/%s/%s", program, SIGNATURE_MODULES_FROM_BIN, module);
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof path) {
        std::fprintf(stderr, "signature-designer: the path of its modules is too long\n");
        return false;
    }
    return true;
}

using ModuleMain = int (*)(int, char **, const ModuleStart &);

// Loads `module` from the modules' folder and returns its entry, or nullptr after one line on standard
// error (a broken install). Lazy binding as for a linked program; global so that the libraries it
// brings are seen by the toolkit's own lookups (dlsym with RTLD_DEFAULT) as if linked.
ModuleMain loadModule(const char *module)
{
    char path[kPathRoom];
    if (!modulePath(module, path))
        return nullptr;
    void *handle = dlopen(path, RTLD_LAZY | RTLD_GLOBAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "signature-designer: cannot load %s\n", dlerror());
        return nullptr;
    }
    void *symbol = dlsym(handle, kModuleMainName);
    if (symbol == nullptr)
        std::fprintf(stderr, "signature-designer: %s has no %s\n", path, kModuleMainName);
    return reinterpret_cast<ModuleMain>(symbol);
}

} // namespace
} // namespace sig

int main(int argc, char **argv)
{
    // The command line starts fontconfig, which reads its configuration for as long as the module and
    // the toolkit take to load: on a second core, at the same time. The window does not: its start
    // would come about 5 ms sooner, for about 3 ms more processor time than it saves (each page the
    // loader writes into costs a message to the other core while the thread runs there).
    const bool commandLine = argc > 1;
    sig::FontSystemStart fonts(commandLine && sig::kStartFontsEarly);
    // Never unloaded: the module's statics are destroyed at exit, as a linked program's are.
    const sig::ModuleMain moduleMain = sig::loadModule(commandLine ? SIGNATURE_CLI_MODULE : SIGNATURE_WINDOW_MODULE);
    if (moduleMain == nullptr)
        return 1;
    sig::ModuleStart start;
    start.await = &sig::FontSystemStart::awaitStart;
    start.context = &fonts;
    return moduleMain(argc, argv, start);
}
