#include "TB/app/OtherCore.h"

#if defined(__linux__)
#include <pthread.h>
#include <sched.h>
#endif

namespace TB {

bool keepOffCurrentCore(std::thread& thread)
{
#if defined(__linux__)
    cpu_set_t allowed;
    const int here = sched_getcpu();
    if (here < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0 || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2)
        return false;
    // Every other allowed core: the scheduler still picks the least busy of them.
    CPU_CLR(here, &allowed);
    return pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed) == 0;
#else
    (void)thread;
    return false;
#endif
}

} // namespace TB
