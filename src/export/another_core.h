#pragma once

#include <pthread.h>
#include <sched.h>

namespace sig {

// Starts `run(argument)` on a new thread that may run on any core this process may use except the
// one the calling thread is on (where there is another). Left to itself, the scheduler puts a new
// thread beside the thread that made it and moves it to an idle core only when it next balances the
// load, milliseconds later, for all of which the two take turns on one core: longer than the short
// pieces of work started here take. The C library alone, for the launcher uses it too.
// False when no thread could be started.
inline bool startOnAnotherCore(pthread_t &thread, void *(*run)(void *), void *argument)
{
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0)
        return false;
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int here = sched_getcpu();
    if (here >= 0 && sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_ISSET(here, &allowed)) {
        CPU_CLR(here, &allowed);
        if (CPU_COUNT(&allowed) > 0)
            pthread_attr_setaffinity_np(&attributes, sizeof allowed, &allowed);
    }
    const bool started = pthread_create(&thread, &attributes, run, argument) == 0;
    pthread_attr_destroy(&attributes);
    return started;
}

} // namespace sig
