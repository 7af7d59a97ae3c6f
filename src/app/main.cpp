#include "app/module_entry.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <string>

// The one command: with arguments the command line draws without a window, without any it opens the
// window. This launcher links neither Qt nor the program's layers; it loads the one module that the
// arguments ask for, so the command line never maps Qt Widgets nor the window's code. The modules lie
// at the same place relative to this executable in the build tree and after `cmake --install` (or in
// the Debian package), so a moved install tree still finds its own.
namespace sig {
namespace {

// The folder of this executable, as the kernel knows it (symbolic links resolved); empty if unknown.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return {};
    path.resize(static_cast<std::size_t>(length));
    return path.substr(0, path.rfind('/'));
}

using ModuleMain = int (*)(int, char **);

// Loads `module` from the modules' folder and returns its entry, or nullptr after one line on standard
// error (a broken install). Lazy binding as for a linked program; global so that the libraries it
// brings are seen by the toolkit's own lookups (dlsym with RTLD_DEFAULT) as if linked.
ModuleMain loadModule(const char *module)
{
    const std::string folder = programFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "signature-designer: cannot find its own folder (/proc/self/exe)\n");
        return nullptr;
    }
    const std::string path = folder + "/" SIGNATURE_MODULES_FROM_BIN "/" + module;
    void *handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_GLOBAL);
    if (handle == nullptr) {
        std::fprintf(stderr, "signature-designer: cannot load %s\n", dlerror());
        return nullptr;
    }
    void *symbol = dlsym(handle, kModuleMainName);
    if (symbol == nullptr)
        std::fprintf(stderr, "signature-designer: %s has no %s\n", path.c_str(), kModuleMainName);
    return reinterpret_cast<ModuleMain>(symbol);
}

} // namespace
} // namespace sig

int main(int argc, char **argv)
{
    // Never unloaded: the module's statics are destroyed at exit, as a linked program's are.
    const sig::ModuleMain moduleMain = sig::loadModule(argc > 1 ? SIGNATURE_CLI_MODULE : SIGNATURE_WINDOW_MODULE);
    return moduleMain != nullptr ? moduleMain(argc, argv) : 1;
}
