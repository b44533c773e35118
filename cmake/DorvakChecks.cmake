# The key arithmetic is defined on the 80-bit extended format: refuse to build without it.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
#include <limits>
static_assert(std::numeric_limits<long double>::digits == 64);
int main() { return 0; }
]=] DORVAK_HAS_EXTENDED_LONG_DOUBLE)
if(NOT DORVAK_HAS_EXTENDED_LONG_DOUBLE)
    message(FATAL_ERROR
        "Dorvak needs long double to be the 80-bit extended format (64-bit significand), "
        "as on x86 and x86-64 with GCC or Clang. This compiler or target does not have it.")
endif()
