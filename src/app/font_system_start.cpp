#include "app/font_system_start.h"

#include "export/another_core.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <locale.h>
#include <unistd.h>

#include <cerrno>

namespace sig {

namespace {

// Whether standard input, output and error are all open. A file the thread opened while one of them is
// closed would take its number for a moment, and the module would take that file for the stream (the
// command line puts /dev/null in the place of a closed stream and says so when it is asked to use it).
bool standardStreamsOpen()
{
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream)
        if (fcntl(stream, F_GETFD) == -1 && errno == EBADF)
            return false;
    return true;
}

} // namespace

FontSystemStart::FontSystemStart(bool begin)
{
    if (!begin || !standardStreamsOpen())
        return;
    // Loaded here, not on the thread: the loader serves one thread at a time, and the module loads
    // right after.
    void *library = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;
    m_init = reinterpret_cast<InitFunction>(dlsym(library, "FcInit"));
    m_running = m_init != nullptr && startOnAnotherCore(m_thread, &FontSystemStart::run, this);
}

FontSystemStart::~FontSystemStart()
{
    await(); // the thread reads this object until it ends
}

void FontSystemStart::await()
{
    if (!m_running)
        return;
    pthread_join(m_thread, nullptr);
    m_running = false;
}

void FontSystemStart::awaitStart(void *start)
{
    static_cast<FontSystemStart *>(start)->await();
}

void *FontSystemStart::run(void *self)
{
    const InitFunction init = static_cast<const FontSystemStart *>(self)->m_init;
    const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    if (classic != static_cast<locale_t>(nullptr))
        uselocale(classic);
    init(); // FcInit: reads the configuration and every font folder's cache and makes them current
    if (classic != static_cast<locale_t>(nullptr)) {
        uselocale(LC_GLOBAL_LOCALE);
        freelocale(classic);
    }
    return nullptr;
}

} // namespace sig
