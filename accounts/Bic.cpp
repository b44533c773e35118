#include "Bic.h"

#include <string>

namespace accounts {

namespace {

// The country codes of ISO 3166-1 (249, as Debian's iso-codes lists them), and XK, which
// the banks use for Kosovo.
constexpr std::string_view CountryCodes =
    "ADAEAFAGAIALAMAOAQARASATAUAWAXAZBABBBDBEBFBGBHBIBJBLBMBNBOBQBRBSBTBVBWBYBZCACCCDCFCGCHCICK"
    "CLCMCNCOCRCUCVCWCXCYCZDEDJDKDMDODZECEEEGEHERESETFIFJFKFMFOFRGAGBGDGEGFGGGHGIGLGMGNGPGQGRGS"
    "GTGUGWGYHKHMHNHRHTHUIDIEILIMINIOIQIRISITJEJMJOJPKEKGKHKIKMKNKPKRKWKYKZLALBLCLILKLRLSLTLULV"
    "LYMAMCMDMEMFMGMHMKMLMMMNMOMPMQMRMSMTMUMVMWMXMYMZNANCNENFNGNINLNONPNRNUNZOMPAPEPFPGPHPKPLPM"
    "PNPRPSPTPWPYQARERORSRURWSASBSCSDSESGSHSISJSKSLSMSNSOSRSSSTSVSXSYSZTCTDTFTGTHTJTKTLTMTNTOTR"
    "TTTVTWTZUAUGUMUSUYUZVAVCVEVGVIVNVUWFWSYEYTZAZMZWXK";

bool IsCountryCode(std::string_view code) noexcept {
    for (std::size_t i = 0; i + 1 < CountryCodes.size(); i += 2) {
        if (CountryCodes.substr(i, 2) == code) {
            return true;
        }
    }
    return false;
}

bool IsLetter(char c) noexcept {
    return c >= 'A' && c <= 'Z';
}

} // namespace

std::string BicError(std::string_view bic) {
    if (bic.size() != 8 && bic.size() != 11) {
        return " : " + std::to_string(bic.size()) + " caractères au lieu de 8 ou 11";
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!IsLetter(bic[i])) {
            return ", position " + std::to_string(i + 1) + " : « " + std::string(1, bic[i]) +
                   " » au lieu d'une lettre (" + (i < 4 ? "code de la banque" : "code du pays") +
                   ")";
        }
    }
    if (!IsCountryCode(bic.substr(4, 2))) {
        return " : pays « " + std::string(bic.substr(4, 2)) + " » inconnu (ISO 3166)";
    }
    return {}; // the location and the branch: letters or digits, which the line holds only
}

} // namespace accounts
