# The key arithmetic and the writing of its digits are done in software, the same on every
# processor, with unsigned __int128 for the wide steps.
include(CheckCXXSourceCompiles)
check_cxx_source_compiles([=[
unsigned __int128 wide = 1;
int main() { return static_cast<int>(wide - 1); }
]=] DORVAK_HAS_WIDE_TYPES)
if(NOT DORVAK_HAS_WIDE_TYPES)
    message(FATAL_ERROR
        "Dorvak needs a compiler with unsigned __int128 (GCC or Clang on x86-64, arm64, "
        "riscv64, WebAssembly, ...). This compiler or target has not.")
endif()
