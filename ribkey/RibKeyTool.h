#pragma once

/// ribkey: RIB keys, RIB checks and French IBANs for accounts given as arguments or one a line.

namespace ribkey {

/// Exit statuses.
inline constexpr int ExitAllGood = 0;
inline constexpr int ExitSomeBad = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInputOutput = 3;

/// The whole program, on file descriptors: returns the exit status.
int Run(int argc, const char* const* argv, int input, int output, int errors);

} // namespace ribkey
