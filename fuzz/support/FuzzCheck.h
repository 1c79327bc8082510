#pragma once
// Invariant checks for fuzz targets. A broken invariant prints what failed and aborts,
// which libFuzzer reports as a crash (saving the input) and a corpus replay as a failed
// test. Plain assert() is not used: it vanishes from optimised builds.
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(cond)                                                                  \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d)\n", #cond, __FILE__, __LINE__); \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)

// Same, with a message built by the caller (for the texts that differed).
#define FUZZ_CHECK_MSG(cond, ...)                                                         \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "FUZZ_CHECK failed: %s (%s:%d): ", #cond, __FILE__, __LINE__); \
            std::fprintf(stderr, __VA_ARGS__);                                            \
            std::fputc('\n', stderr);                                                     \
            std::abort();                                                                 \
        }                                                                                 \
    } while (false)
