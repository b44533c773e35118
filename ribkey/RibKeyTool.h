#pragma once

#include <cstddef>

/// ribkey: RIB keys, RIB checks and French IBANs for accounts given as arguments or one a line.

namespace ribkey {

/// Exit statuses.
inline constexpr int ExitAllGood = 0;
inline constexpr int ExitSomeBad = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInputOutput = 3;

/// How the input is read: the tests set these to compare the ways of reading.
struct Tuning {
    bool directPath = true;          // answer the common line straight from its bytes
    std::size_t blockSize = 1 << 20; // bytes read at a time
    // How much of a CSV file without a mark tells whether it is UTF-8, the header row at
    // least: the same bytes whatever the size of the reads, so that the same file gives the
    // same output.
    std::size_t encodingSample = 1 << 16;
};

/// The whole program, on file descriptors: returns the exit status.
int Run(int argc, const char* const* argv, int input, int output, int errors,
        const Tuning& tuning = {});

} // namespace ribkey
