#pragma once

// The BBAN formats of the IBAN registry (release 101), copied again from the registry's text
// file for the tests, apart from the program's own table, with France's territories in
// France's format: a slip in either copy shows as a difference.

#include <string>
#include <string_view>

namespace registry_formats {

struct Format {
    std::string_view country;
    std::string_view bban; // "8!n10!n": counts, each of digits (n), letters (a) or both (c)
};

inline constexpr Format Formats[] = {
    {"AD", "4!n4!n12!c"},       {"AE", "3!n16!n"},
    {"AL", "8!n16!c"},          {"AT", "5!n11!n"},
    {"AZ", "4!a20!c"},          {"BA", "3!n3!n8!n2!n"},
    {"BE", "3!n7!n2!n"},        {"BG", "4!a4!n2!n8!c"},
    {"BH", "4!a14!c"},          {"BI", "5!n5!n11!n2!n"},
    {"BL", "5!n5!n11!c2!n"},    {"BR", "8!n5!n10!n1!a1!c"},
    {"BY", "4!c4!n16!c"},       {"CH", "5!n12!c"},
    {"CR", "4!n14!n"},          {"CY", "3!n5!n16!c"},
    {"CZ", "4!n6!n10!n"},       {"DE", "8!n10!n"},
    {"DJ", "5!n5!n11!n2!n"},    {"DK", "4!n9!n1!n"},
    {"DO", "4!c20!n"},          {"EE", "2!n2!n11!n1!n"},
    {"EG", "4!n4!n17!n"},       {"ES", "4!n4!n1!n1!n10!n"},
    {"FI", "3!n11!n"},          {"FK", "2!a12!n"},
    {"FO", "4!n9!n1!n"},        {"FR", "5!n5!n11!c2!n"},
    {"GB", "4!a6!n8!n"},        {"GE", "2!a16!n"},
    {"GF", "5!n5!n11!c2!n"},    {"GI", "4!a15!c"},
    {"GL", "4!n9!n1!n"},        {"GP", "5!n5!n11!c2!n"},
    {"GR", "3!n4!n16!c"},       {"GT", "4!c20!c"},
    {"HN", "4!a20!n"},          {"HR", "7!n10!n"},
    {"HU", "3!n4!n1!n15!n1!n"}, {"IE", "4!a6!n8!n"},
    {"IL", "3!n3!n13!n"},       {"IQ", "4!a3!n12!n"},
    {"IS", "4!n2!n6!n10!n"},    {"IT", "1!a5!n5!n12!c"},
    {"JO", "4!a4!n18!c"},       {"KW", "4!a22!c"},
    {"KZ", "3!n13!c"},          {"LB", "4!n20!c"},
    {"LC", "4!a24!c"},          {"LI", "5!n12!c"},
    {"LT", "5!n11!n"},          {"LU", "3!n13!c"},
    {"LV", "4!a13!c"},          {"LY", "3!n3!n15!n"},
    {"MC", "5!n5!n11!c2!n"},    {"MD", "2!c18!c"},
    {"ME", "3!n13!n2!n"},       {"MF", "5!n5!n11!c2!n"},
    {"MK", "3!n10!c2!n"},       {"MN", "4!n12!n"},
    {"MQ", "5!n5!n11!c2!n"},    {"MR", "5!n5!n11!n2!n"},
    {"MT", "4!a5!n18!c"},       {"MU", "4!a2!n2!n12!n3!n3!a"},
    {"NC", "5!n5!n11!c2!n"},    {"NI", "4!a20!n"},
    {"NL", "4!a10!n"},          {"NO", "4!n6!n1!n"},
    {"OM", "3!n16!c"},          {"PF", "5!n5!n11!c2!n"},
    {"PK", "4!a16!c"},          {"PL", "8!n16!n"},
    {"PM", "5!n5!n11!c2!n"},    {"PS", "4!a21!c"},
    {"PT", "4!n4!n11!n2!n"},    {"QA", "4!a21!c"},
    {"RE", "5!n5!n11!c2!n"},    {"RO", "4!a16!c"},
    {"RS", "3!n13!n2!n"},       {"RU", "9!n5!n15!c"},
    {"SA", "2!n18!c"},          {"SC", "4!a2!n2!n16!n3!a"},
    {"SD", "2!n12!n"},          {"SE", "3!n16!n1!n"},
    {"SI", "5!n8!n2!n"},        {"SK", "4!n6!n10!n"},
    {"SM", "1!a5!n5!n12!c"},    {"SO", "4!n3!n12!n"},
    {"ST", "4!n4!n11!n2!n"},    {"SV", "4!a20!n"},
    {"TF", "5!n5!n11!c2!n"},    {"TL", "3!n14!n2!n"},
    {"TN", "2!n3!n13!n2!n"},    {"TR", "5!n1!n16!c"},
    {"UA", "6!n19!c"},          {"VA", "3!n15!n"},
    {"VG", "4!a16!n"},          {"WF", "5!n5!n11!c2!n"},
    {"XK", "4!n10!n2!n"},       {"YE", "4!a4!n18!c"},
    {"YT", "5!n5!n11!c2!n"},
};

/// National formats outside the registry, as the central banks describe their accounts: the
/// BEAC's RIB of 23 digits, the BCEAO's of 24 with the bank code's letters, Guinea-Bissau's
/// 21, Morocco's 24.
inline constexpr Format NationalFormats[] = {
    {"BF", "2!c3!n5!n12!n2!n"}, {"BJ", "2!c3!n5!n12!n2!n"}, {"CF", "5!n5!n11!n2!n"},
    {"CG", "5!n5!n11!n2!n"},    {"CI", "2!c3!n5!n12!n2!n"}, {"CM", "5!n5!n11!n2!n"},
    {"GA", "5!n5!n11!n2!n"},    {"GQ", "5!n5!n11!n2!n"},    {"GW", "2!c3!n5!n11!n"},
    {"KM", "5!n5!n11!n2!n"},    {"MA", "3!n3!n16!n2!n"},    {"MG", "5!n5!n11!n2!n"},
    {"ML", "2!c3!n5!n12!n2!n"}, {"NE", "2!c3!n5!n12!n2!n"}, {"SN", "2!c3!n5!n12!n2!n"},
    {"TD", "5!n5!n11!n2!n"},    {"TG", "2!c3!n5!n12!n2!n"},
};

/// The kind of each BBAN position, one letter a position: "nnnnnnnnnnnnnnnnnn".
inline std::string Positions(std::string_view format) {
    std::string positions;
    std::size_t count = 0;
    for (const char c : format) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + static_cast<std::size_t>(c - '0');
        } else if (c != '!') {
            positions.append(count, c);
            count = 0;
        }
    }
    return positions;
}

} // namespace registry_formats
