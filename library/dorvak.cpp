// The C interface: the answers of accounts/, the same bytes as ribkey's, turned into plain C
// types in the caller's buffers.

#include "dorvak.h"

#include "AccountLayout.h"
#include "Answer.h"
#include "Banks.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "LineReader.h"
#include "RowCheck.h"
#include "UPasswordDecoding.h"
#include "Utf8.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <string_view>

namespace {

// Copies a text into a C buffer of `size` bytes with its NUL. A text too long (a row's
// findings, long as its cells) is cut before a whole character.
template <std::size_t Size> void CopyText(std::string_view text, char (&buffer)[Size]) noexcept {
    std::size_t count = text.size() < Size ? text.size() : Size - 1;
    while (count < text.size() && count > 0 &&
           (static_cast<unsigned char>(text[count]) & 0xC0) == 0x80) {
        --count;
    }
    if (count > 0) { // an empty view may have no data at all
        std::memcpy(buffer, text.data(), count);
    }
    buffer[count] = '\0';
}

// An IBAN without its spaces into a C buffer with its NUL: a correction, grouped by accounts/.
template <std::size_t Size>
void CopyElectronic(std::string_view iban, char (&buffer)[Size]) noexcept {
    std::size_t count = 0;
    for (const char c : iban) {
        if (c != ' ' && count + 1 < Size) {
            buffer[count++] = c;
        }
    }
    buffer[count] = '\0';
}

char Upper(char c) noexcept {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// The country of a code of `length` bytes, either case; null when no IBAN of it is known.
const accounts::IbanCountry* CountryOfCode(const char* code, std::size_t length) noexcept {
    if (code == nullptr || length != 2) {
        return nullptr;
    }
    const char upper[2] = {Upper(code[0]), Upper(code[1])};
    return accounts::FindIbanCountry(std::string_view(upper, 2));
}

// "pays « XX » " ("country “XX” "), or "pays " alone: the code shown when it is two printable
// ASCII characters, which the message can show whatever the caller passed.
void AppendCountry(accounts::Message& message, std::string_view code, bool english) noexcept {
    message += english ? "country " : "pays ";
    if (code.size() == 2 && code[0] > ' ' && code[0] < 0x7F && code[1] > ' ' && code[1] < 0x7F) {
        message += english ? "“" : "« ";
        message += code;
        message += english ? "” " : " » ";
    }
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
    CopyElectronic(verdict == DORVAK_CORRECTABLE ? said.value.View() : std::string_view(),
                   result->correction);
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
        code[i] = Upper(c);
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
        code[i] = Upper(c);
        if (c == '\0') {
            return nullptr;
        }
    }
    code[2] = '\0';
    return country[2] == '\0' ? accounts::FindIbanCountry(std::string_view(code, 2)) : nullptr;
}

// What is wrong with a country, NUL-terminated: "pays « XX » " and what.
dorvak_verdict CountryRefused(const char* country, std::string_view what, std::string_view more,
                              dorvak_result* result) noexcept {
    accounts::Message message;
    const bool two = country[0] != '\0' && country[1] != '\0' && country[2] == '\0';
    AppendCountry(message, two ? std::string_view(country, 2) : std::string_view(), false);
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

// ---- The full answer (dorvak_answer) ----

// Whether the caller's struct has room for this version's fields.
bool Fits(const dorvak_answer* answer) noexcept {
    return answer != nullptr && answer->size >= sizeof(dorvak_answer);
}

void Clear(dorvak_answer& answer) noexcept {
    answer.verdict = DORVAK_INVALID;
    answer.kind = DORVAK_UNKNOWN;
    answer.reason = DORVAK_REASON_NONE;
    answer.position = 0;
    answer.offset = 0;
    answer.country[0] = '\0';
    answer.normal[0] = '\0';
    answer.correction[0] = '\0';
    answer.iban[0] = '\0';
    answer.check_digits = {};
    answer.bank = {};
    answer.branch = {};
    answer.account = {};
    answer.key = {};
    answer.message[0] = '\0';
}

dorvak_verdict RefusedIn(dorvak_answer& answer, dorvak_reason reason,
                         std::string_view message) noexcept {
    Clear(answer);
    answer.reason = reason;
    CopyText(message, answer.message);
    return DORVAK_INVALID;
}

dorvak_verdict NullRefused(dorvak_answer& answer, accounts::Language language,
                           std::string_view french, std::string_view english) noexcept {
    return RefusedIn(answer, DORVAK_REASON_ARGUMENT,
                     language == accounts::Language::English ? english : french);
}

dorvak_part PartOf(std::string_view iban, std::string_view part) noexcept {
    return part.empty() ? dorvak_part{}
                        : dorvak_part{static_cast<std::uint32_t>(part.data() - iban.data()),
                                      static_cast<std::uint32_t>(part.size())};
}

// A right RIB or IBAN's IBAN, electronic, taken apart into the answer.
void TakeApartInto(std::string_view iban, dorvak_answer& answer) noexcept {
    const accounts::IbanCountry* country = accounts::FindIbanCountry(iban.substr(0, 2));
    if (country == nullptr || iban.size() != country->IbanLength()) {
        return;
    }
    CopyText(iban, answer.iban);
    const std::string_view placed(answer.iban, iban.size());
    const accounts::IbanParts parts = accounts::TakeApart(placed, *country);
    answer.check_digits = PartOf(placed, parts.checkDigits);
    answer.bank = PartOf(placed, parts.bank);
    answer.branch = PartOf(placed, parts.branch);
    answer.account = PartOf(placed, parts.account);
    answer.key = PartOf(placed, parts.key);
}

// A right RIB taken apart as its French IBAN.
void TakeApartRibInto(std::string_view rib, dorvak_answer& answer) noexcept {
    char iban[MaxGroupedIbanLength];
    TakeApartInto(std::string_view(iban, WriteIban(rib, "FR", false, iban)), answer);
}

// A right identifier, upper case and without spaces, in the full answer, and taken apart.
dorvak_verdict ValidIn(dorvak_answer& answer, dorvak_kind kind, std::string_view country,
                       std::string_view identifier) noexcept {
    Clear(answer);
    answer.verdict = DORVAK_VALID;
    answer.kind = kind;
    CopyText(country, answer.country);
    CopyText(identifier, answer.normal);
    if (kind == DORVAK_IBAN) {
        TakeApartInto(identifier, answer);
    } else if (kind == DORVAK_RIB) {
        TakeApartRibInto(identifier, answer);
    }
    return DORVAK_VALID;
}

// Where the `index`-th character (1-based) of a text stands: its place among the text's
// characters and its first byte. Characters are UTF-8's code points, or bytes when the text
// is not UTF-8, as the line was read; `letterOrDigit` counts only ASCII letters and digits
// (an error placed in the identifier, whose spaces were dropped).
struct Place {
    std::uint64_t position = 0;
    std::uint64_t offset = 0;
};

Place PlaceOf(std::string_view text, std::size_t index, bool letterOrDigit) noexcept {
    bool utf8 = true;
    for (std::size_t i = 0; i < text.size() && utf8;) {
        const std::size_t bytes = Utf8SequenceLength(text, i);
        utf8 = bytes != 0;
        i += bytes;
    }
    std::size_t counted = 0;
    std::uint64_t characters = 0;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t bytes = utf8 ? Utf8SequenceLength(text, i) : 1;
        ++characters;
        const char c = text[i];
        const bool wanted = !letterOrDigit || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                            (c >= 'a' && c <= 'z');
        if (wanted && ++counted == index) {
            return {characters, i};
        }
        i += bytes;
    }
    return {};
}

// What accounts/ said, in the full answer. `text` is what was read, for the error's place;
// `wordShift` the letters of a word "IBAN" in front, which the identifier's positions leave
// out.
dorvak_verdict SaidIn(const accounts::Answer& said, std::string_view text, std::size_t wordShift,
                      accounts::Language language, dorvak_answer& answer) noexcept {
    if (said.verdict == accounts::Verdict::Blank) {
        return RefusedIn(answer, DORVAK_REASON_EMPTY,
                         language == accounts::Language::English ? "empty" : "vide");
    }
    Clear(answer);
    dorvak_verdict verdict = DORVAK_INVALID;
    switch (said.verdict) {
    case accounts::Verdict::Valid:
        verdict = DORVAK_VALID;
        break;
    case accounts::Verdict::Correctable:
        verdict = DORVAK_CORRECTABLE;
        break;
    case accounts::Verdict::Doubtful:
        verdict = DORVAK_DOUBTFUL;
        break;
    case accounts::Verdict::Blank:
    case accounts::Verdict::Invalid:
        break;
    }
    answer.verdict = verdict;
    answer.kind = KindOf(said.kind);
    answer.reason = static_cast<std::int32_t>(said.reason);
    CopyText(said.country.View(), answer.country);
    if (verdict == DORVAK_CORRECTABLE) {
        CopyElectronic(said.value.View(), answer.correction);
    }
    if (said.position != 0) {
        const bool inText = said.reason == accounts::Reason::Character;
        const Place place =
            PlaceOf(text, inText ? said.position : said.position + wordShift, !inText);
        answer.position = place.position;
        answer.offset = place.offset;
    }
    std::string_view message = said.message.View();
    if (verdict == DORVAK_INVALID) {
        message.remove_prefix(message.starts_with(" : ") ? 3 : message.starts_with(", ") ? 2 : 0);
    }
    CopyText(message, answer.message);
    return verdict;
}

// A line end at the text's end is no part of it (as Read drops it).
std::string_view WithoutLineEnd(const char* text, std::size_t length) noexcept {
    if (length > 0 && text[length - 1] == '\n') {
        --length;
    }
    return {text, length};
}

accounts::Language LanguageOf(dorvak_language language) noexcept {
    return language == DORVAK_ENGLISH ? accounts::Language::English : accounts::Language::French;
}

// The countries, as the C interface shows them: built once, read by every thread.
struct CountryTable {
    std::array<dorvak_country, accounts::IbanCountryCount> rows{};

    CountryTable() noexcept {
        std::size_t i = 0;
        for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
            // The registry's texts are literals: each ends with its NUL.
            rows[i++] = dorvak_country{
                country.code.data(),
                country.name.data(),
                country.englishName.data(),
                country.format.data(),
                country.example.data(),
                static_cast<std::uint32_t>(country.IbanLength()),
                static_cast<std::int32_t>(country.check),
                country.sepa ? 1 : 0,
                country.national ? 0 : 1,
            };
        }
    }
};

const CountryTable& Countries() noexcept {
    static const CountryTable table;
    return table;
}

static_assert(static_cast<int>(accounts::NationalCheck::Icelandic) == DORVAK_CHECK_ICELANDIC &&
              static_cast<int>(accounts::NationalCheck::RibKey) == DORVAK_CHECK_RIB_KEY &&
              static_cast<int>(accounts::NationalCheck::Hungarian) == DORVAK_CHECK_HUNGARIAN);
static_assert(static_cast<int>(accounts::Reason::Argument) == DORVAK_REASON_ARGUMENT &&
              static_cast<int>(accounts::Reason::BothChecks) == DORVAK_REASON_BOTH_CHECKS &&
              static_cast<int>(accounts::Reason::BicCountry) == DORVAK_REASON_BIC_COUNTRY &&
              static_cast<int>(accounts::Reason::OtherCountry) == DORVAK_REASON_OTHER_COUNTRY);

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

const char* dorvak_reason_name(dorvak_reason reason) {
    static constexpr const char* Names[] = {
        "none",           "empty",
        "character",      "length",
        "not_identifier", "unknown_country",
        "format",         "iban_check_digits",
        "national_check", "rib_key",
        "both_checks",    "bic_country",
        "argument",       "not_same_account",
        "other_country",  "other_bank",
    };
    const auto index = static_cast<std::size_t>(reason);
    return index < std::size(Names) ? Names[index] : "unknown";
}

dorvak_verdict dorvak_examine(const char* text, size_t length, dorvak_language language,
                              dorvak_answer* answer) {
    if (!Fits(answer)) {
        return DORVAK_INVALID;
    }
    const accounts::Language lang = LanguageOf(language);
    if (text == nullptr) {
        return NullRefused(*answer, lang, "aucun texte : le pointeur est nul",
                           "no text: the pointer is null");
    }
    // What most texts are, as dorvak_check answers them: a RIB as lists hold it, its key right;
    // an IBAN as lists hold it, right.
    if (accounts::RibAsListed(text, length) == 1) {
        return ValidIn(*answer, DORVAK_RIB, "FR", std::string_view(text, length));
    }
    if (const accounts::IbanCountry* country =
            accounts::RightIbanAsListed(std::string_view(text, length))) {
        char electronic[accounts::MaxIbanLength];
        std::size_t size = 0;
        for (std::size_t i = 0; i < length; ++i) {
            if (text[i] != ' ') { // grouped by four: the spaces alone to drop
                electronic[size++] = text[i];
            }
        }
        return ValidIn(*answer, DORVAK_IBAN, country->code, std::string_view(electronic, size));
    }
    const accounts::Line line = Read(text, length);
    accounts::Answer said;
    accounts::AnswerCheck(line, true, said, lang);
    const std::size_t word = accounts::IbanWordLength(line.Kept());
    const dorvak_verdict verdict = SaidIn(said, WithoutLineEnd(text, length), word, lang, *answer);
    if (verdict == DORVAK_VALID) {
        return ValidIn(*answer, KindOf(said.kind), said.country.View(), line.Kept().substr(word));
    }
    return verdict;
}

dorvak_verdict dorvak_make_rib(const char* account, size_t length, dorvak_language language,
                               dorvak_answer* answer) {
    if (!Fits(answer)) {
        return DORVAK_INVALID;
    }
    const accounts::Language lang = LanguageOf(language);
    if (account == nullptr) {
        return NullRefused(*answer, lang, "aucun compte : le pointeur est nul",
                           "no account: the pointer is null");
    }
    const accounts::Line line = Read(account, length);
    accounts::Answer said;
    accounts::AnswerKey(line, said, lang);
    const dorvak_verdict verdict = SaidIn(said, WithoutLineEnd(account, length), 0, lang, *answer);
    if (verdict == DORVAK_VALID) {
        char rib[RibLength];
        line.Kept().copy(rib, AccountLength);
        said.value.View().copy(rib + AccountLength, RibKeyLength);
        CopyText(std::string_view(rib, RibLength), answer->normal);
        TakeApartRibInto(std::string_view(rib, RibLength), *answer);
    }
    return verdict;
}

dorvak_verdict dorvak_make_iban(const char* account, size_t length, const char* country,
                                size_t country_length, dorvak_language language,
                                dorvak_answer* answer) {
    if (!Fits(answer)) {
        return DORVAK_INVALID;
    }
    const accounts::Language lang = LanguageOf(language);
    const bool english = lang == accounts::Language::English;
    if (account == nullptr) {
        return NullRefused(*answer, lang, "aucun compte : le pointeur est nul",
                           "no account: the pointer is null");
    }
    if (country == nullptr) {
        return NullRefused(*answer, lang, "pays manquant : le pointeur est nul",
                           "no country: the pointer is null");
    }
    const accounts::IbanCountry* found = CountryOfCode(country, country_length);
    if (found == nullptr) {
        accounts::Message message;
        AppendCountry(message,
                      country_length == 2 ? std::string_view(country, 2) : std::string_view(),
                      english);
        message += english ? "unknown to the IBAN registry and the national formats"
                           : "inconnu du registre des IBAN et des formats nationaux";
        return RefusedIn(*answer, DORVAK_REASON_UNKNOWN_COUNTRY, message.View());
    }
    accounts::Answer said;
    accounts::AnswerIban(Read(account, length), found->code, false, said, lang);
    if (said.verdict == accounts::Verdict::Valid) {
        said.country = found->code;
    }
    const dorvak_verdict verdict = SaidIn(said, WithoutLineEnd(account, length), 0, lang, *answer);
    if (verdict == DORVAK_VALID) {
        CopyText(said.value.View(), answer->normal);
        TakeApartInto(said.value.View(), *answer);
    }
    return verdict;
}

dorvak_verdict dorvak_check_row(const dorvak_row* row, dorvak_language language,
                                dorvak_answer* answer) {
    if (!Fits(answer)) {
        return DORVAK_INVALID;
    }
    const accounts::Language lang = LanguageOf(language);
    const bool english = lang == accounts::Language::English;
    if (row == nullptr || row->size < sizeof(dorvak_row)) {
        return NullRefused(*answer, lang,
                           "aucune ligne : le pointeur est nul ou la taille trop petite",
                           "no row: the pointer is null or its size too small");
    }
    // Each identifier answered alone, in the order ribkey takes a list's columns: the RIB of
    // four cells, the IBAN, the RIB of one, the BIC.
    std::array<accounts::Answer, 4> said{};
    std::array<accounts::RowIdentifier, 4> identifiers{};
    std::array<std::array<char, accounts::Line::MaxKept>, 4> canonicals{};
    std::size_t count = 0;
    const auto take = [&](const accounts::Line& line, std::string_view label, bool ribOfParts) {
        accounts::Answer& one = said[count];
        accounts::AnswerCheck(line, true, one, lang);
        accounts::RowIdentifier& identifier = identifiers[count];
        identifier.label = label;
        identifier.verdict = one.verdict;
        identifier.reason = one.reason;
        identifier.said = one.message.View();
        identifier.ribOfParts = ribOfParts;
        identifier.namesItself = ribOfParts && one.message.View().starts_with(" : ");
        if (one.verdict == accounts::Verdict::Valid) {
            const std::string_view kept = line.Kept().substr(accounts::IbanWordLength(line.Kept()));
            kept.copy(canonicals[count].data(), kept.size());
            identifier.canonical = std::string_view(canonicals[count].data(), kept.size());
        }
        ++count;
    };
    // The RIB's parts, each read and named alone, then joined.
    accounts::Message partsError;
    accounts::Reason partsReason = accounts::Reason::None;
    std::size_t parts = 0;
    for (const dorvak_text& part : row->rib_parts) {
        parts += part.text != nullptr ? 1 : 0;
    }
    if (parts == 4) {
        static constexpr std::string_view French[] = {"Code banque", "Code guichet",
                                                      "Numéro de compte", "Clé RIB"};
        static constexpr std::string_view English[] = {"Bank code", "Branch code", "Account number",
                                                       "RIB key"};
        std::array<accounts::Line, 4> lines;
        for (std::size_t i = 0; i < parts; ++i) {
            lines[i] = Read(row->rib_parts[i].text, row->rib_parts[i].length);
        }
        accounts::Line joined;
        const accounts::PartsRead read = accounts::JoinRibParts(
            std::span<const accounts::Line>(lines.data(), parts),
            std::span<const std::string_view>(english ? English : French, parts), lang, joined,
            partsError, partsReason);
        if (read == accounts::PartsRead::Joined) {
            take(joined, "RIB", true);
        } else if (read == accounts::PartsRead::Bad) {
            accounts::RowIdentifier& identifier = identifiers[count++];
            identifier.label = "RIB";
            identifier.verdict = accounts::Verdict::Invalid;
            identifier.reason = partsReason;
            identifier.said = partsError.View();
            identifier.namesItself = true;
            identifier.ribOfParts = true;
        }
    } else if (parts > 0) {
        return NullRefused(*answer, lang,
                           "RIB en parties : le code banque, le code guichet, le numéro de compte "
                           "et la clé, les quatre",
                           "RIB in parts: the bank code, the branch code, the account number and "
                           "the key, all four");
    }
    if (row->iban.text != nullptr) {
        take(Read(row->iban.text, row->iban.length), "IBAN", false);
    }
    if (row->rib.text != nullptr) {
        take(Read(row->rib.text, row->rib.length), "RIB", false);
    }
    if (row->bic.text != nullptr) {
        take(Read(row->bic.text, row->bic.length), "BIC", false);
    }
    accounts::RowAnswer<accounts::FixedText<1024>> rowAnswer;
    accounts::AnswerRow(std::span<const accounts::RowIdentifier>(identifiers.data(), count), lang,
                        rowAnswer);
    Clear(*answer);
    answer->reason = static_cast<std::int32_t>(rowAnswer.reason);
    std::string_view message = rowAnswer.text.View();
    switch (rowAnswer.verdict) {
    case accounts::Verdict::Blank:
        return RefusedIn(*answer, DORVAK_REASON_EMPTY, english ? "empty" : "vide");
    case accounts::Verdict::Valid: {
        answer->verdict = DORVAK_VALID;
        if (!rowAnswer.iban.empty()) {
            answer->kind = DORVAK_IBAN;
            CopyText(rowAnswer.iban.substr(0, 2), answer->country);
            CopyText(rowAnswer.iban, answer->normal);
            TakeApartInto(rowAnswer.iban, *answer);
        } else if (!rowAnswer.rib.empty()) {
            answer->kind = DORVAK_RIB;
            CopyText("FR", answer->country);
            CopyText(rowAnswer.rib, answer->normal);
            TakeApartRibInto(rowAnswer.rib, *answer);
        } else {
            answer->kind = DORVAK_BIC;
            CopyText(rowAnswer.bic.substr(4, 2), answer->country);
            CopyText(rowAnswer.bic, answer->normal);
        }
        return DORVAK_VALID;
    }
    case accounts::Verdict::Correctable:
        answer->verdict = DORVAK_CORRECTABLE;
        // The first identifier to correct: its right IBAN, electronic.
        for (std::size_t i = 0; i < count; ++i) {
            if (identifiers[i].verdict == accounts::Verdict::Correctable) {
                CopyElectronic(said[i].value.View(), answer->correction);
                CopyText(said[i].country.View(), answer->country);
                break;
            }
        }
        break;
    case accounts::Verdict::Doubtful:
        answer->verdict = DORVAK_DOUBTFUL;
        break;
    case accounts::Verdict::Invalid:
        answer->verdict = DORVAK_INVALID;
        message.remove_prefix(message.starts_with(" : ") ? 3 : 0);
        break;
    }
    CopyText(message, answer->message);
    return static_cast<dorvak_verdict>(answer->verdict);
}

size_t dorvak_country_count(void) {
    return accounts::IbanCountryCount;
}

const dorvak_country* dorvak_country_at(size_t index) {
    return index < accounts::IbanCountryCount ? &Countries().rows[index] : nullptr;
}

const dorvak_country* dorvak_country_find(const char* code, size_t length) {
    const accounts::IbanCountry* found = CountryOfCode(code, length);
    return found == nullptr
               ? nullptr
               : &Countries()
                      .rows[static_cast<std::size_t>(found - accounts::IbanCountries().data())];
}

dorvak_verdict dorvak_find_bank(const char* text, size_t length, dorvak_language language,
                                dorvak_bank* bank, dorvak_answer* answer) {
    if (bank == nullptr || bank->size < sizeof(dorvak_bank)) {
        return DORVAK_INVALID;
    }
    const std::uint32_t size = bank->size;
    *bank = dorvak_bank{};
    bank->size = size;
    CopyText(accounts::BankListDate(), bank->date);
    // An answer the caller does not want, or has no room for, is the call's own.
    dorvak_answer own{};
    own.size = sizeof own;
    dorvak_answer& said = Fits(answer) ? *answer : own;
    std::optional<accounts::Bank> found;
    dorvak_verdict verdict = DORVAK_VALID;
    if (text != nullptr && length == BankLength && accounts::AllDigits(text, length)) {
        // A bank code alone is France's.
        Clear(said);
        said.verdict = DORVAK_VALID;
        CopyText("FR", said.country);
        CopyText(std::string_view(text, length), said.normal);
        CopyText("FR", bank->country);
        CopyText(std::string_view(text, length), bank->code);
        found = accounts::FindBank("FR", std::string_view(text, length));
    } else {
        verdict = dorvak_examine(text, length, language, &said);
        const std::string_view account = verdict == DORVAK_VALID         ? said.normal
                                         : verdict == DORVAK_CORRECTABLE ? said.correction
                                                                         : std::string_view();
        if ((verdict == DORVAK_VALID || verdict == DORVAK_CORRECTABLE) && said.kind != DORVAK_BIC) {
            const accounts::BankCode where = accounts::BankCodeOf(account);
            CopyText(where.country, bank->country);
            CopyText(where.code, bank->code);
            found = accounts::FindBank(where.country, where.code);
        }
    }
    if (found) {
        bank->found = 1;
        bank->delisted = found->Delisted() ? 1 : 0;
        CopyText(found->Name(), bank->name);
        const std::size_t count = std::min<std::size_t>(found->BicCount(), DORVAK_BANK_BICS);
        for (std::size_t i = 0; i < count; ++i) {
            CopyText(found->BicAt(i), bank->bics[i]);
        }
        bank->bic_count = static_cast<std::uint32_t>(count);
    }
    return verdict;
}

const char* dorvak_bank_list_date(void) {
    return accounts::BankListDate().data();
}

} // extern "C"
