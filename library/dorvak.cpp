// The C interface: the answers of accounts/, the same bytes as ribkey's, turned into plain C
// types in the caller's buffers.

#include "dorvak.h"

#include "AccountLayout.h"
#include "Answer.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "LineReader.h"
#include "UPasswordDecoding.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

// Copies a text into a C buffer of `size` bytes with its NUL; the texts here always fit.
template <std::size_t Size> void CopyText(std::string_view text, char (&buffer)[Size]) noexcept {
    const std::size_t count = text.size() < Size ? text.size() : Size - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
}

dorvak_kind KindOf(accounts::Kind kind) noexcept {
    switch (kind) {
    case accounts::Kind::Rib:
        return DORVAK_RIB;
    case accounts::Kind::Iban:
        return DORVAK_IBAN;
    case accounts::Kind::Bic:
        return DORVAK_BIC;
    case accounts::Kind::Unknown:
        break;
    }
    return DORVAK_UNKNOWN;
}

// A right identifier, said in the fewest stores: the fast paths' answer.
dorvak_verdict Valid(dorvak_result* result, dorvak_kind kind, std::string_view country) noexcept {
    if (result != nullptr) {
        result->verdict = DORVAK_VALID;
        result->kind = kind;
        // Two letters or none: stored as they are, without a copy's loop.
        result->country[0] = country.size() == 2 ? country[0] : '\0';
        result->country[1] = country.size() == 2 ? country[1] : '\0';
        result->country[2] = '\0';
        result->correction[0] = '\0';
        result->position = 0;
        result->message[0] = '\0';
    }
    return DORVAK_VALID;
}

// An error of the call itself (a NULL pointer, a country not supported), before any reading.
dorvak_verdict Refused(dorvak_result* result, std::string_view message) noexcept {
    if (result != nullptr) {
        result->verdict = DORVAK_INVALID;
        result->kind = DORVAK_UNKNOWN;
        result->country[0] = '\0';
        result->correction[0] = '\0';
        result->position = 0;
        CopyText(message, result->message);
    }
    return DORVAK_INVALID;
}

// What accounts/ said, in the result. An error loses the joint that follows the line's name in
// ribkey's messages (", " before a position, " : " otherwise); a correction, its spaces.
dorvak_verdict Said(const accounts::Answer& said, dorvak_result* result) noexcept {
    dorvak_verdict verdict = DORVAK_INVALID;
    switch (said.verdict) {
    case accounts::Verdict::Valid:
        return Valid(result, KindOf(said.kind), said.country.View());
    case accounts::Verdict::Correctable:
        verdict = DORVAK_CORRECTABLE;
        break;
    case accounts::Verdict::Doubtful:
        verdict = DORVAK_DOUBTFUL;
        break;
    case accounts::Verdict::Blank:
        return Refused(result, "vide"); // as ribkey says of an empty argument
    case accounts::Verdict::Invalid:
        break;
    }
    if (result == nullptr) {
        return verdict;
    }
    result->verdict = verdict;
    result->kind = KindOf(said.kind);
    CopyText(said.country.View(), result->country);
    std::size_t corrected = 0;
    if (verdict == DORVAK_CORRECTABLE) {
        for (const char c : said.value.View()) {
            if (c != ' ' && corrected + 1 < sizeof result->correction) {
                result->correction[corrected++] = c;
            }
        }
    }
    result->correction[corrected] = '\0';
    // A position past what an int holds (a text of gigabytes) is said as the largest one.
    result->position = static_cast<int>(std::min<std::size_t>(said.position, INT_MAX));
    std::string_view message = said.message.View();
    if (verdict == DORVAK_INVALID) {
        message.remove_prefix(message.starts_with(" : ") ? 3 : message.starts_with(", ") ? 2 : 0);
    }
    CopyText(message, result->message);
    return verdict;
}

// A line end at the text's end ("\n", "\r\n", as fgets leaves it) is no part of it, as
// ribkey's lines are read.
accounts::Line Read(const char* text, std::size_t length) noexcept {
    if (length > 0 && text[length - 1] == '\n') {
        --length;
    }
    accounts::LineReader reader;
    reader.Feed(std::string_view(text, length));
    return reader.Take();
}

// The country of dorvak_iban_from_rib, upper case, into `code`; false when it is none of the
// countries whose IBANs carry a RIB.
bool RibCountry(const char* country, char (&code)[3]) noexcept {
    if (country == nullptr) {
        CopyText("FR", code);
        return true;
    }
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = country[i];
        code[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (c == '\0') {
            return false;
        }
    }
    code[2] = '\0';
    return country[2] == '\0' && IsRibCountry(std::string_view(code, 2));
}

// The country of dorvak_iban_from_parts, upper case, into `code`; null when no IBAN format
// of the registry or of a national one is known for it.
const accounts::IbanCountry* AnyCountry(const char* country, char (&code)[3]) noexcept {
    for (std::size_t i = 0; i < 2; ++i) {
        const char c = country[i];
        code[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (c == '\0') {
            return nullptr;
        }
    }
    code[2] = '\0';
    return country[2] == '\0' ? accounts::FindIbanCountry(std::string_view(code, 2)) : nullptr;
}

// What is wrong with a country: "pays « XX » " and what, the code shown when it is two
// printable ASCII characters, which the message can show whatever the caller passed.
dorvak_verdict CountryRefused(const char* country, std::string_view what, std::string_view more,
                              dorvak_result* result) noexcept {
    accounts::Message message;
    message += "pays ";
    const bool printable = country[0] > ' ' && country[0] < 0x7F && country[1] > ' ' &&
                           country[1] < 0x7F && country[2] == '\0';
    if (printable) {
        message += "« ";
        message += std::string_view(country, 2);
        message += " » ";
    }
    message += what;
    message += more;
    return Refused(result, message.View());
}

// A valid answer's IBAN, with its NUL, into the caller's buffer.
void CopyIban(const accounts::Answer& said, char* iban) noexcept {
    if (said.verdict == accounts::Verdict::Valid) {
        const std::string_view value = said.value.View();
        std::memcpy(iban, value.data(), value.size());
        iban[value.size()] = '\0';
    }
}

} // namespace

extern "C" {

const char* dorvak_version(void) {
    return DORVAK_VERSION;
}

dorvak_verdict dorvak_check(const char* text, size_t length, dorvak_result* result) {
    if (text == nullptr) {
        return Refused(result, "aucun texte : le pointeur est nul");
    }
    // What most texts are, answered without reading them character by character: a RIB of
    // 23 characters, codes and key of digits, its key right; an IBAN as lists hold it, right.
    if (accounts::RibAsListed(text, length) == 1) {
        return Valid(result, DORVAK_RIB, "FR");
    }
    if (const accounts::IbanCountry* country =
            accounts::RightIbanAsListed(std::string_view(text, length))) {
        return Valid(result, DORVAK_IBAN, country->code);
    }
    accounts::Answer said;
    accounts::AnswerCheck(Read(text, length), true, said);
    return Said(said, result);
}

dorvak_verdict dorvak_rib_key(const char* account, size_t length, char key[3],
                              dorvak_result* result) {
    if (key == nullptr) {
        return Refused(result, "aucune place pour la clé : le pointeur est nul");
    }
    key[0] = '\0';
    if (account == nullptr) {
        return Refused(result, "aucun compte : le pointeur est nul");
    }
    // 21 letters and digits, as lists hold accounts, straight from their bytes.
    if (const int direct =
            length == AccountLength ? rib_detail::KeyOfLettersAndDigits(account) : -1;
        direct >= 0) {
        key[0] = static_cast<char>('0' + direct / 10);
        key[1] = static_cast<char>('0' + direct % 10);
        key[2] = '\0';
        return Valid(result, DORVAK_RIB, "FR");
    }
    accounts::Answer said;
    accounts::AnswerKey(Read(account, length), said);
    if (said.verdict == accounts::Verdict::Valid) {
        std::memcpy(key, said.value.View().data(), 2);
        key[2] = '\0';
    }
    return Said(said, result);
}

dorvak_verdict dorvak_iban_from_rib(const char* account, size_t length, const char* country,
                                    char iban[DORVAK_IBAN_SIZE], dorvak_result* result) {
    if (iban == nullptr) {
        return Refused(result, "aucune place pour l'IBAN : le pointeur est nul");
    }
    iban[0] = '\0';
    if (account == nullptr) {
        return Refused(result, "aucun compte : le pointeur est nul");
    }
    char code[3] = {};
    if (!RibCountry(country, code)) {
        return CountryRefused(country, "non pris en charge : ", RibCountryList, result);
    }
    // 21 characters, as lists hold accounts, straight from their bytes.
    char written[MaxGroupedIbanLength];
    if (const std::size_t size = accounts::IbanOfAccountAsListed(
            std::string_view(account, length), std::string_view(code, 2), false, written);
        size != 0) {
        std::memcpy(iban, written, size);
        iban[size] = '\0';
        return Valid(result, DORVAK_RIB, std::string_view(code, 2));
    }
    accounts::Answer said;
    accounts::AnswerIban(Read(account, length), std::string_view(code, 2), false, said);
    CopyIban(said, iban);
    if (said.verdict == accounts::Verdict::Valid) {
        said.country = std::string_view(code, 2);
    }
    return Said(said, result);
}

dorvak_verdict dorvak_iban_from_parts(const char* account, size_t length, const char* country,
                                      char iban[DORVAK_IBAN_SIZE], dorvak_result* result) {
    if (iban == nullptr) {
        return Refused(result, "aucune place pour l'IBAN : le pointeur est nul");
    }
    iban[0] = '\0';
    if (account == nullptr) {
        return Refused(result, "aucun compte : le pointeur est nul");
    }
    char code[3] = {};
    if (country == nullptr) {
        return Refused(result, "pays manquant : le pointeur est nul");
    }
    if (AnyCountry(country, code) == nullptr) {
        return CountryRefused(country, "inconnu du registre des IBAN et des formats nationaux", {},
                              result);
    }
    if (IsRibCountry(std::string_view(code, 2))) {
        return dorvak_iban_from_rib(account, length, code, iban, result);
    }
    accounts::Answer said;
    accounts::AnswerIban(Read(account, length), std::string_view(code, 2), false, said);
    CopyIban(said, iban);
    return Said(said, result);
}

dorvak_verdict dorvak_iban_format(const char* text, size_t length, dorvak_iban_form form,
                                  char iban[DORVAK_GROUPED_IBAN_SIZE], dorvak_result* result) {
    if (iban == nullptr) {
        return Refused(result, "aucune place pour l'IBAN : le pointeur est nul");
    }
    iban[0] = '\0';
    if (text == nullptr) {
        return Refused(result, "aucun texte : le pointeur est nul");
    }
    if (form != DORVAK_ELECTRONIC && form != DORVAK_GROUPED) {
        return Refused(result, "forme d'IBAN inconnue : DORVAK_ELECTRONIC ou DORVAK_GROUPED");
    }
    const accounts::Line line = Read(text, length);
    accounts::Answer said;
    accounts::AnswerCheck(line, true, said);
    if (said.verdict == accounts::Verdict::Valid && said.kind != accounts::Kind::Iban) {
        return Refused(result, said.kind == accounts::Kind::Rib ? "c'est un RIB, pas un IBAN"
                                                                : "c'est un BIC, pas un IBAN");
    }
    // A text taken for another identifier is answered as the IBAN asked for, not as a BIC.
    if (said.kind == accounts::Kind::Rib || said.kind == accounts::Kind::Bic) {
        return Refused(result, "pas un IBAN : un IBAN commence par les deux lettres de son pays "
                               "et deux chiffres de contrôle");
    }
    if (said.verdict == accounts::Verdict::Valid) {
        const accounts::Line identifier = accounts::WithoutIbanWord(line);
        const std::string_view kept = identifier.Kept();
        std::size_t written = 0;
        for (std::size_t i = 0; i < kept.size(); ++i) {
            if (form == DORVAK_GROUPED && i > 0 && i % 4 == 0) {
                iban[written++] = ' ';
            }
            iban[written++] = kept[i];
        }
        iban[written] = '\0';
    }
    return Said(said, result);
}

} // extern "C"
