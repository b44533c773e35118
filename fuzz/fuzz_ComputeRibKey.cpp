// libFuzzer entry: the key computation on any bytes.
#include "KeyProperties.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckKeyProperties(data, size);
    return 0;
}
