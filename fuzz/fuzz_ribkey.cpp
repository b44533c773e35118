// libFuzzer entry: ribkey, the program, on any bytes in every mode.
#include "RibkeyProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckRibkeyProperties(data, size);
    return 0;
}
