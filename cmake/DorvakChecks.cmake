# The key arithmetic is done in software, the same on every processor; only the number
# writing asks the standard library for the decimal digits of a value, through long double,
# which must then hold every 80-bit extended value exactly: x86's own format, or the 128-bit
# one of arm64 and most other 64-bit processors. The software type needs unsigned __int128.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <limits>
static_assert(std::numeric_limits<long double>::digits >= 64);
static_assert(std::numeric_limits<long double>::max_exponent >= 16384);
static_assert(std::numeric_limits<long double>::min_exponent - std::numeric_limits<long double>::digits <= -16445);
unsigned __int128 wide = 1;
int main() { return static_cast<int>(wide - 1); }
]=] DORVAK_HAS_WIDE_TYPES)
if(NOT DORVAK_HAS_WIDE_TYPES)
    message(FATAL_ERROR
        "Dorvak needs a 64-bit processor whose long double holds the 80-bit extended format "
        "exactly (x86-64, arm64, riscv64, ...) and a compiler with unsigned __int128. This "
        "compiler or target has not.")
endif()
