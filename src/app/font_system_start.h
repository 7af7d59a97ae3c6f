#pragma once

#include <pthread.h>

namespace sig {

// Reads fontconfig's configuration and font list on a second thread while the launcher loads the
// module and the toolkit. Both take about 8 ms on their own and neither needs the other: the program
// asks fontconfig for fonts only after await().
//
// Like the launcher it needs the C library alone. It loads fontconfig itself (the library the toolkit
// links, by its soname) and keeps it loaded; the thread runs in the "C" locale of its own, so the
// toolkit setting the process's locale can never change how fontconfig reads numbers meanwhile.
//
// What must stay true: between construction and await() nothing in the process changes the
// environment (fontconfig reads it on the thread) or asks fontconfig for anything. The window's
// application object edits the environment as it starts; the command line's, on the offscreen
// platform named as an argument, changes only the process's locale. Nothing is begun while a standard
// stream is closed. Should the thread not start, or fontconfig not load, fontconfig simply starts
// later, where it is first used, as it does without the launcher.
class FontSystemStart
{
public:
    // Loads fontconfig's library and starts the thread, if `begin`.
    explicit FontSystemStart(bool begin);
    ~FontSystemStart();
    FontSystemStart(const FontSystemStart &) = delete;
    FontSystemStart &operator=(const FontSystemStart &) = delete;

    // Waits until fontconfig's configuration is read; at once if that is done or was never begun.
    // From the thread that made this object only.
    void await();

    // await() for a C caller: `start` is a FontSystemStart.
    static void awaitStart(void *start);

private:
    using InitFunction = int (*)();
    static void *run(void *self);

    pthread_t m_thread{};
    InitFunction m_init = nullptr;
    bool m_running = false;
};

} // namespace sig
