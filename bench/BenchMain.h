#pragma once

// Every benchmark's main: an error that escapes its run is printed with its message and the bench
// exits 1, instead of ending on a signal.

#include "data/SqlQuery.h"

#include <cstdio>
#include <exception>

namespace BenchMain {

template<typename Run> int guarded(Run &&run)
{
    try {
        return run();
    } catch (const SqlError &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "database error %u: %s\n", e.code(), qPrintable(e.message()));
    } catch (const std::exception &e) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", e.what());
    }
    return 1;
}

} // namespace BenchMain
