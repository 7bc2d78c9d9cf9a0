/*
 * Reports the missing service, then ends the process.
 */
#include "platform/Service.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

void serviceMissing(std::string_view interfaceName)
{
    std::fprintf(stderr, "Sandolin: no platform installed the service %.*s\n", static_cast<int>(interfaceName.size()),
                 interfaceName.data());
    std::fflush(stderr);
    assert(!"a platform service was used that no platform installed");
    // With NDEBUG the assert disappears, and abort still keeps the noreturn promise.
    std::abort();
}
