#include "pos_app/platform/private_memory.h"

#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/resource.h>
#endif

namespace pos::app {

void keepMemoryPrivate()
{
#if defined(__linux__)
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit none{0, 0};
    setrlimit(RLIMIT_CORE, &none);
#elif defined(_WIN32)
    // Windows writes no core files, but its error reporting may keep a dump of a crashed
    // process. The counterpart is to exclude the till's executable from it
    // (WerAddExcludedApplication); that writes to the machine's registry, a step for the
    // installer rather than for every start.
#endif
}

} // namespace pos::app
