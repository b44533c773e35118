// A C++ program of its own names links libdorvak.a, some of them the names of functions
// inside the library: each side calls its own, the library's rules never meet the program's.
#include <dorvak.h>

#include <cstring>
#include <string_view>

// The signatures of two functions the library holds inside, doing otherwise.
char DecimalSeparator() noexcept { return '!'; }
bool IsRibCountry(std::string_view /*country*/) noexcept { return false; }

int main() {
    // Monaco's IBAN comes from a RIB only where the library asks its own IsRibCountry.
    const char* rib = "30004000011234567890173";
    char iban[DORVAK_IBAN_SIZE];
    const bool library =
        dorvak_iban_from_rib(rib, std::strlen(rib), "MC", iban, nullptr) == DORVAK_VALID &&
        std::strcmp(iban, "MC5830004000011234567890173") == 0;
    const bool program = DecimalSeparator() == '!' && !IsRibCountry("MC");
    return library && program ? 0 : 1;
}
