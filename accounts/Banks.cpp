/*
 * Finds the bank behind a bank code, an account or a BIC in constant arrays, and chooses the
 * French "of" for its name. A Bank is a pointer to one of Records, so copies are cheap and
 * equality is by address. Look-ups by code go through an index computed at compile time from
 * Records, which must therefore stay sorted by key. Look-ups by BIC bisect Holders, whose entries
 * lead back to Records by position. An account is first reduced to a country and a code, then
 * looked up the same way.
 */
#include "Banks.h"

#include "AccountLayout.h"
#include "Answer.h"
#include "Iban.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

namespace accounts {

struct Bank::Record {
    std::uint32_t key;  // the country's letters, then the code: what the list is sorted by
    char country[3];    // NOLINT(modernize-avoid-c-arrays): a literal's bytes, in place
    char code[6];       // NOLINT(modernize-avoid-c-arrays)
    std::uint32_t name; // where the name starts in Names
    // A bank's BICs must lie side by side in Bics: bicCount of them from here on.
    std::uint16_t bic;  // the first BIC in Bics
    std::uint8_t nameLength;
    std::uint8_t bicCount;
    bool delisted;
};

namespace {

using BankRecord = Bank::Record;

struct BicText {
    // Room for 11 characters and the NUL by which BicAt finds the end of a shorter BIC.
    char text[12]; // NOLINT(modernize-avoid-c-arrays)
};

struct BicHolder {
    char bic[9]; // NOLINT(modernize-avoid-c-arrays): the first eight characters
    // A position in Records: reordering Records means renumbering these.
    std::uint16_t bank;
};

#include "BankTable.inc"

// Leaves the five lowest decimal places free for the bank code: "FR" gives (5 * 26 + 17) * 100000
// = 14700000, and code 30004 makes the key 14730004. Both letters must be upper case.
constexpr std::uint32_t CountryKey(char first, char second) noexcept {
    return (static_cast<std::uint32_t>(first - 'A') * 26 +
            static_cast<std::uint32_t>(second - 'A')) *
           100000;
}

// Where each hundred of a list's codes starts among Records: a look-up reads the few records
// of one hundred rather than searching them all.
constexpr std::size_t Hundreds = 1000;

struct ListIndex {
    std::uint32_t country = 0; // CountryKey
    // Hundred h covers positions start[h] up to but not including start[h + 1]; the extra last
    // entry closes hundred 999.
    std::array<std::uint16_t, Hundreds + 1> start{};
};

// Counts the places where the country part of the key changes, which gives Lists its size. The
// test for i == 0 comes first so that nothing before the array is read.
constexpr std::size_t ListCount = [] {
    std::size_t count = 0;
    for (std::size_t i = 0; i < std::size(Records); ++i) {
        count += i == 0 || Records[i].key / 100000 != Records[i - 1].key / 100000 ? 1 : 0;
    }
    return count;
}();

constexpr std::array<ListIndex, ListCount> Lists = [] {
    std::array<ListIndex, ListCount> lists{};
    std::size_t list = 0;
    for (std::size_t i = 0; i < std::size(Records);) {
        const std::uint32_t country = Records[i].key / 100000 * 100000;
        ListIndex& index = lists[list++];
        index.country = country;
        std::size_t at = i;
        for (std::size_t hundred = 0; hundred <= Hundreds; ++hundred) {
            // Stops at the first record of this hundred or a later one. An empty hundred thus gets
            // the same start as the next, and the last round, 1000, runs past the country's final
            // record.
            while (at < std::size(Records) && Records[at].key / 100000 * 100000 == country &&
                   (Records[at].key - country) / 100 < hundred) {
                ++at;
            }
            index.start[hundred] = static_cast<std::uint16_t>(at);
        }
        // The next country begins where this one's records ended.
        i = at;
    }
    return lists;
}();
// Positions are stored in 16 bits, including the one just past the last record.
static_assert(std::size(Records) < 65536);

std::string_view Eight(std::string_view bic) noexcept {
    return bic.substr(0, 8);
}

} // namespace

std::string_view Bank::Country() const noexcept {
    return {record_->country, 2};
}

std::string_view Bank::Code() const noexcept {
    return {record_->code, BankLength};
}

std::string_view Bank::Name() const noexcept {
    return {Names + record_->name, record_->nameLength};
}

std::size_t Bank::BicCount() const noexcept {
    return record_->bicCount;
}

// An index past the bank's own BICs gives an empty view rather than a neighbour's BIC.
std::string_view Bank::BicAt(std::size_t index) const noexcept {
    return index < record_->bicCount ? std::string_view(Bics[record_->bic + index].text)
                                     : std::string_view();
}

bool Bank::HasBic(std::string_view bic) const noexcept {
    if (bic.size() < 8) {
        return false;
    }
    // Eight bytes at once: every list's BIC has them.
    std::uint64_t wanted = 0;
    // Copying into integers needs no alignment, and testing equality does not depend on byte
    // order.
    std::memcpy(&wanted, bic.data(), 8);
    for (std::size_t i = 0; i < record_->bicCount; ++i) {
        std::uint64_t listed = 0;
        std::memcpy(&listed, Bics[record_->bic + i].text, 8);
        if (listed == wanted) {
            return true;
        }
    }
    return false;
}

bool Bank::Delisted() const noexcept {
    return record_->delisted;
}

std::string_view BankListDate() noexcept {
    return ListDate;
}

std::size_t BankCount() noexcept {
    return std::size(Records);
}

Bank BankAt(std::size_t index) noexcept {
    return Bank(Records[index]);
}

std::optional<Bank> FindBank(std::string_view country, std::string_view code) noexcept {
    // These checks also keep the index in bounds: five digits make a hundred from 0 to 999, so
    // start[hundred + 1] exists.
    if (country.size() != 2 || country[0] < 'A' || country[0] > 'Z' || country[1] < 'A' ||
        country[1] > 'Z' || code.size() != BankLength || !AllDigits(code.data(), BankLength)) {
        return std::nullopt;
    }
    const std::uint32_t countryKey = CountryKey(country[0], country[1]);
    const auto digit = [&](std::size_t i) { return static_cast<std::uint32_t>(code[i] - '0'); };
    const std::uint32_t hundred = digit(0) * 100 + digit(1) * 10 + digit(2);
    const std::uint32_t key = countryKey + hundred * 100 + digit(3) * 10 + digit(4);
    for (const ListIndex& list : Lists) {
        if (list.country == countryKey) {
            std::size_t i = list.start[hundred];
            const std::size_t end = list.start[hundred + 1];
            // Keys ascend, so the scan can stop at the first one not below the key sought: the
            // code is there or nowhere.
            while (i < end && Records[i].key < key) {
                ++i;
            }
            return i < end && Records[i].key == key ? std::optional<Bank>(Bank(Records[i]))
                                                    : std::nullopt;
        }
    }
    return std::nullopt;
}

// For FR and MC the result is a view of the caller's own text and lives no longer than it; other
// RIB countries get a literal.
std::string_view BankListCountry(std::string_view country) noexcept {
    // What nearly every account is: no search.
    if (country.size() == 2 &&
        ((country[0] == 'F' && country[1] == 'R') || (country[0] == 'M' && country[1] == 'C'))) {
        return country;
    }
    return IsRibCountry(country) ? "FR" : std::string_view();
}

BankCode BankCodeOf(std::string_view canonical) noexcept {
    // Length alone does not tell a RIB from an IBAN, since some countries' IBANs also have 23
    // characters; those start with a letter.
    if (canonical.size() == RibLength && canonical[0] >= '0' && canonical[0] <= '9') {
        return {"FR", canonical.substr(0, BankLength)};
    }
    const std::string_view country = BankListCountry(canonical.substr(0, 2));
    // Testing the length here also guarantees that substr(4) below starts inside the text.
    if (country.empty() || canonical.size() != 4 + RibLength) {
        return {};
    }
    // The lists' countries' IBANs all carry a RIB, whose bank code comes first.
    return {country, canonical.substr(4, BankLength)};
}

std::optional<Bank> BankOfAccount(std::string_view canonical) noexcept {
    const BankCode where = BankCodeOf(canonical);
    // Without a list both views are empty, which FindBank turns into no bank.
    return FindBank(where.country, where.code);
}

BicHolders FindBicHolders(std::string_view bic) noexcept {
    if (bic.size() < 8) {
        return {};
    }
    const auto [first, last] = std::equal_range(
        std::begin(Holders), std::end(Holders), Eight(bic), [](const auto& a, const auto& b) {
            // equal_range compares in both directions, holder with text and text with holder, so
            // each side is converted by its type.
            const auto text = [](const auto& side) -> std::string_view {
                if constexpr (std::is_same_v<std::decay_t<decltype(side)>, BicHolder>) {
                    return {side.bic, 8};
                } else {
                    return side;
                }
            };
            return text(a) < text(b);
        });
    return {static_cast<std::size_t>(first - std::begin(Holders)),
            static_cast<std::size_t>(last - first)};
}

// `index` must come from a FindBicHolders range: from first to first + count - 1.
Bank BicHolderAt(std::size_t index) noexcept {
    return Bank(Records[Holders[index].bank]);
}

namespace {

// A name's first word in lower case, without the accents of é, è and ê, as far as a short
// comparison needs.
std::string_view FirstWord(std::string_view name, std::array<char, 16>& buffer) noexcept {
    std::size_t length = 0;
    for (std::size_t i = 0; i < name.size() && length < buffer.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == ' ' || c == '\'' || c == '-' || c == '(') {
            break;
        }
        if (c == 0xC3 && i + 1 < name.size()) {
            // Clearing bit 0x20 folds case: é is C3 A9, and A9 becomes 89, the second byte of É.
            // Other letters led by C3 become '?', which matches no word and no vowel.
            const auto next = static_cast<unsigned char>(name[++i] & 0xDF); // É È Ê as é è ê
            buffer[length++] = next >= 0x88 && next <= 0x8A ? 'e' : '?';
            continue;
        }
        buffer[length++] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return {buffer.data(), length};
}

} // namespace

// Articles are tried first, then known nouns, then the initial. The nouns must precede the vowel
// test, or "Union" would get "d'" instead of "de l'". A name starting with "La " matches nothing
// and falls through to "de ".
FrenchOf OfBank(std::string_view name) noexcept {
    if (name.starts_with("Le ") || name.starts_with("LE ")) {
        return {"du ", name.substr(3)};
    }
    if (name.starts_with("Les ") || name.starts_with("LES ")) {
        return {"des ", name.substr(4)};
    }
    std::array<char, 16> buffer{};
    const std::string_view word = FirstWord(name, buffer);
    for (const std::string_view masculine :
         {"credit", "fonds", "tresor", "comptoir", "groupe", "conseil", "marche"}) {
        if (word == masculine) {
            return {"du ", name};
        }
    }
    for (const std::string_view feminine : {"banque", "caisse", "compagnie", "societe",
                                            "financiere", "mutuelle", "cooperative", "regie"}) {
        if (word == feminine) {
            return {"de la ", name};
        }
    }
    for (const std::string_view elided :
         {"institut", "office", "etablissement", "agence", "union", "epargne"}) {
        if (word == elided) {
            return {"de l'", name};
        }
    }
    const bool vowel =
        !word.empty() && std::string_view("aeiouy").find(word[0]) != std::string_view::npos;
    return {vowel ? "d'" : "de ", name};
}

} // namespace accounts
