#pragma once

#include "UsesLists.h"

#include <cstddef>

/// ribkey: RIB keys, RIB checks and French IBANs for accounts given as arguments or one a line.

namespace ribkey {

/// The whole program, on file descriptors: returns the exit status.
int Run(int argc, const char* const* argv, int input, int output, int errors,
        const Tuning& tuning = {});

} // namespace ribkey
