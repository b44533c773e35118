/*
 * Checks a BIC in three steps, length, letters, then country, and words the first fault found in
 * French or English. The order matters: the length test comes first because the later steps read
 * fixed places in the text.
 */
#include "Bic.h"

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

// Steps two by two so that a match cannot straddle two codes: "DA" occurs in "ADAE" but is not a
// code.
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

// An empty message means that no fault was found. `position` is reset at once, so it stays 0 for a
// wrong length or an unknown country, faults tied to no single character.
Message BicError(std::string_view bic, std::size_t& position, Language language) {
    const bool english = language == Language::English;
    Message error;
    position = 0;
    if (bic.size() != 8 && bic.size() != 11) {
        error += " : ";
        error.AppendNumber(bic.size());
        error += english ? " characters instead of 8 or 11" : " caractères au lieu de 8 ou 11";
        return error;
    }
    for (std::size_t i = 0; i < 6; ++i) {
        if (!IsLetter(bic[i])) {
            // Positions count from 1: in "ABCD1RPP" the digit is at i = 4, reported as position 5
            // and, as i is not below 4, as part of the country code.
            position = i + 1;
            error += ", position ";
            error.AppendNumber(position);
            error += english ? ": “" : " : « ";
            error += bic[i];
            if (english) {
                error += "” instead of a letter (";
                error += i < 4 ? "bank code" : "country code";
            } else {
                error += " » au lieu d'une lettre (";
                error += i < 4 ? "code de la banque" : "code du pays";
            }
            error += ")";
            return error;
        }
    }
    // Reached only with six letters in front, so "ABCDZZPP" is reported here as country ZZ
    // unknown.
    if (!IsCountryCode(bic.substr(4, 2))) {
        error += english ? ": country “" : " : pays « ";
        error += bic.substr(4, 2);
        error += english ? "” unknown (ISO 3166)" : " » inconnu (ISO 3166)";
    }
    return error; // the location and the branch: letters or digits, which the line holds only
}

} // namespace accounts
