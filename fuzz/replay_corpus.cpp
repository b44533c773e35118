// Replays the fuzzing corpus and every saved crash through the same properties, in the
// normal test run and with any compiler.
// Which properties: the key computation's by default, or those of DORVAK_PROPERTIES_HEADER.
#ifdef DORVAK_PROPERTIES_HEADER
#include DORVAK_PROPERTIES_HEADER
#else
#include "KeyProperties.h"
#define DORVAK_CHECK_PROPERTIES CheckKeyProperties
#endif

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

int main(int argc, char* argv[]) {
    std::size_t replayed = 0;
    for (int i = 1; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            if (!entry.is_regular_file() || entry.path().filename().string().front() == '.') {
                continue;
            }
            std::ifstream file(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(file), {}};
            DORVAK_CHECK_PROPERTIES(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                    bytes.size());
            ++replayed;
        }
    }
    std::cout << replayed << " passed, 0 failed\n";
    return replayed > 0 ? 0 : 1;
}
