/*
 * Builds, while compiling, a constant table with one row for each IBAN country, and an index that
 * finds a row from the two letters of its code. A row is written as a format text, an example, a
 * national check and the bank and branch codes' positions. Country() expands the format into masks
 * of the kinds allowed and weights modulo 97, first for the IBAN without spaces, then for the one
 * grouped by four, which is copied from the first. The English name and the SEPA flag are joined
 * in from a second table by country code. A new country needs a row in both tables and a higher
 * IbanCountryCount, or the assertions near the end stop the build.
 */
#include "IbanRegistry.h"

#include <algorithm>

namespace accounts {

namespace {

// A row of the registry: the kinds of the BBAN's positions read from its format, a count
// and a kind at a time ("4!a" is four upper-case letters).
// The bank code's start and length, and the branch code's length, in the BBAN.
struct Codes {
    // Counted from 0 at the start of the BBAN, not of the IBAN. It is 1 for Italy and San Marino,
    // whose BBAN opens with a letter ahead of the bank code, and 0 in the other rows.
    std::uint8_t bankStart = 0;
    // A length in characters that need not match one field of the format: Mauritius has 6, which
    // spans "4!a2!n", and Albania has 3 out of a field of eight digits.
    std::uint8_t bank = 0;
    // 0 for a country whose row gives no branch code. There is no start for the branch code here,
    // only its length.
    std::uint8_t branch = 0;
};

// What the registry does not say: each country's name in English, and whether it is in the
// geographical scope of the Single Euro Payments Area as the European Payments Council lists
// it (2025: the EU and EEA, Switzerland, the United Kingdom and Gibraltar, Monaco, San Marino,
// Andorra, the Vatican, Albania, Montenegro, Moldova, North Macedonia and Serbia, and France's
// territories that are part of the EU or of its monetary area in Europe and America; not New
// Caledonia, French Polynesia, Wallis and Futuna, the Southern Territories, the Faroes or
// Greenland). One row a country of the registry, in its order.
struct Facts {
    // The key that FactsOf compares, two upper-case letters written exactly as in the registry
    // row.
    std::string_view code;
    std::string_view englishName;
    // False unless a row says otherwise. It is copied into the country's row and has no part in
    // the masks or the weights.
    bool sepa = false;
};

// Rows are found by code, not by position, so the order is for the reader. Each registry row must
// find its code here, and the two tables must have the same size; as long as the registry's codes
// are distinct, that leaves no room for a missing, doubled or stray row.
constexpr Facts CountryFacts[] = {
    {"AD", "Andorra", true},
    {"AE", "United Arab Emirates", false},
    {"AL", "Albania", true},
    {"AT", "Austria", true},
    {"AZ", "Azerbaijan", false},
    {"BA", "Bosnia and Herzegovina", false},
    {"BE", "Belgium", true},
    {"BF", "Burkina Faso", false},
    {"BG", "Bulgaria", true},
    {"BH", "Bahrain", false},
    {"BI", "Burundi", false},
    {"BJ", "Benin", false},
    {"BL", "Saint Barthélemy", true},
    {"BR", "Brazil", false},
    {"BY", "Belarus", false},
    {"CF", "Central African Republic", false},
    {"CG", "Congo", false},
    {"CH", "Switzerland", true},
    {"CI", "Côte d'Ivoire", false},
    {"CM", "Cameroon", false},
    {"CR", "Costa Rica", false},
    {"CY", "Cyprus", true},
    {"CZ", "Czechia", true},
    {"DE", "Germany", true},
    {"DJ", "Djibouti", false},
    {"DK", "Denmark", true},
    {"DO", "Dominican Republic", false},
    {"EE", "Estonia", true},
    {"EG", "Egypt", false},
    {"ES", "Spain", true},
    {"FI", "Finland", true},
    {"FK", "Falkland Islands", false},
    {"FO", "Faroe Islands", false},
    {"FR", "France", true},
    {"GA", "Gabon", false},
    {"GB", "United Kingdom", true},
    {"GE", "Georgia", false},
    {"GF", "French Guiana", true},
    {"GI", "Gibraltar", true},
    {"GL", "Greenland", false},
    {"GP", "Guadeloupe", true},
    {"GQ", "Equatorial Guinea", false},
    {"GR", "Greece", true},
    {"GT", "Guatemala", false},
    {"GW", "Guinea-Bissau", false},
    {"HN", "Honduras", false},
    {"HR", "Croatia", true},
    {"HU", "Hungary", true},
    {"IE", "Ireland", true},
    {"IL", "Israel", false},
    {"IQ", "Iraq", false},
    {"IS", "Iceland", true},
    {"IT", "Italy", true},
    {"JO", "Jordan", false},
    {"KM", "Comoros", false},
    {"KW", "Kuwait", false},
    {"KZ", "Kazakhstan", false},
    {"LB", "Lebanon", false},
    {"LC", "Saint Lucia", false},
    {"LI", "Liechtenstein", true},
    {"LT", "Lithuania", true},
    {"LU", "Luxembourg", true},
    {"LV", "Latvia", true},
    {"LY", "Libya", false},
    {"MA", "Morocco", false},
    {"MC", "Monaco", true},
    {"MD", "Moldova", true},
    {"ME", "Montenegro", true},
    {"MF", "Saint Martin", true},
    {"MG", "Madagascar", false},
    {"MK", "North Macedonia", true},
    {"ML", "Mali", false},
    {"MN", "Mongolia", false},
    {"MQ", "Martinique", true},
    {"MR", "Mauritania", false},
    {"MT", "Malta", true},
    {"MU", "Mauritius", false},
    {"NC", "New Caledonia", false},
    {"NE", "Niger", false},
    {"NI", "Nicaragua", false},
    {"NL", "Netherlands", true},
    {"NO", "Norway", true},
    {"OM", "Oman", false},
    {"PF", "French Polynesia", false},
    {"PK", "Pakistan", false},
    {"PL", "Poland", true},
    {"PM", "Saint Pierre and Miquelon", true},
    {"PS", "Palestine", false},
    {"PT", "Portugal", true},
    {"QA", "Qatar", false},
    {"RE", "Réunion", true},
    {"RO", "Romania", true},
    {"RS", "Serbia", true},
    {"RU", "Russia", false},
    {"SA", "Saudi Arabia", false},
    {"SC", "Seychelles", false},
    {"SD", "Sudan", false},
    {"SE", "Sweden", true},
    {"SI", "Slovenia", true},
    {"SK", "Slovakia", true},
    {"SM", "San Marino", true},
    {"SN", "Senegal", false},
    {"SO", "Somalia", false},
    {"ST", "São Tomé and Príncipe", false},
    {"SV", "El Salvador", false},
    {"TD", "Chad", false},
    {"TF", "French Southern Territories", false},
    {"TG", "Togo", false},
    {"TL", "Timor-Leste", false},
    {"TN", "Tunisia", false},
    {"TR", "Türkiye", false},
    {"UA", "Ukraine", false},
    {"VA", "Vatican City", true},
    {"VG", "British Virgin Islands", false},
    {"WF", "Wallis and Futuna", false},
    {"XK", "Kosovo", false},
    {"YE", "Yemen", false},
    {"YT", "Mayotte", true},
};

// A linear search, which costs nothing at run time because the registry is a constexpr array and
// its rows are computed by the compiler. The reference returned points into CountryFacts, so it
// stays valid for the whole program. With a code listed twice, the first row would answer.
constexpr const Facts& FactsOf(std::string_view code) {
    for (const Facts& facts : CountryFacts) {
        if (facts.code == code) {
            return facts;
        }
    }
    // Reaching a throw is not allowed in a constant expression, so a registry row whose code has
    // no facts is a compile error at that row, not an exception at run time.
    throw "a country of the registry without its facts"; // stops the compilation
}

// Turns one written row into the full description of a country. The steps depend on each other:
// the format gives the BBAN's length and the kinds of its positions, these give the layout without
// spaces, and that gives the grouped layout. Since the rows are constant expressions, a format too
// long for the arrays, or for the 64 bits of a mask, fails to compile instead of writing out of
// bounds.
constexpr IbanCountry Country(std::string_view code, std::string_view name, std::string_view format,
                              std::string_view example, NationalCheck check, Codes codes,
                              bool national = false) {
    // The values are matched to the members by position. Five of them are texts, so two exchanged
    // in a row or in this list would still compile and only show as wrong data.
    IbanCountry country{code, name, FactsOf(code).englishName, format, example, check};
    country.national = national;
    country.sepa = FactsOf(code).sepa;
    // Copied as given, relative to the BBAN. In an IBAN without spaces the four characters in
    // front are added: Italy's bank code, at 1 in the BBAN, starts at index 5 of
    // IT60X0542811101000000123456, where "05428" stands.
    country.bankStart = codes.bankStart;
    country.bankLength = codes.bank;
    country.branchLength = codes.branch;
    // The number being read from the format. It must be back at 0 before the next field, which the
    // loop over the positions sees to by counting it down.
    std::size_t count = 0;
    for (const char c : format) {
        // Characters that are neither digits nor one of the three kinds, such as the "!" of
        // "11!c", fall through both branches and leave the count as it is.
        if (c >= '0' && c <= '9') {
            // Decimal digits gathered from the left: for "12!c" the count goes from 0 to 1, then
            // to 1 × 10 + 2 = 12.
            count = count * 10 + static_cast<std::size_t>(c - '0');
        } else if (c == 'n' || c == 'a' || c == 'c') {
            // One turn for each position of the field. "5!n5!n11!c2!n" makes 5 + 5 + 11 + 2 = 23
            // positions, the length of a French RIB.
            for (; count > 0; --count) {
                // The kinds are bits, so "c" is the union of both and sets a bit in both masks
                // below, while "n" and "a" set one in a single mask.
                const std::uint8_t allowed = c == 'n'   ? DigitKind
                                             : c == 'a' ? LetterKind
                                                        : DigitKind | LetterKind;
                // Bit p stands for position p of the BBAN. For Italy's "1!a5!n5!n12!c" bit 0 stays
                // clear and bits 1 to 22 are set.
                country.digitsAllowed |=
                    (allowed & DigitKind) != 0 ? std::uint64_t{1} << country.bbanLength : 0;
                // This mask counts from the start of the IBAN, hence the 4 for the country code
                // and the check digits. Italy's first letter sets bit 4, and its last twelve
                // positions set bits 15 to 26.
                country.electronic.letters |=
                    (allowed & LetterKind) != 0 ? std::uint64_t{1} << (4 + country.bbanLength) : 0;
                // bbanLength is the position being filled as well as the final length. It must
                // advance after both masks have used it, or their bits would be one position off.
                country.allowed[country.bbanLength++] = allowed;
            }
        }
    }
    // The BBAN from its end, behind it the country's two letters and the check digits (six
    // digits), then those four in front; written out electronic, then grouped by four.
    const auto power = [](std::size_t digits) {
        // 10 to the power of `digits`, modulo 97. Taking the remainder at each step keeps p below
        // 97 and the product at 960 at most, so nothing overflows however many digits follow;
        // power(0) skips the loop and gives 1.
        unsigned p = 1;
        for (std::size_t i = 0; i < digits; ++i) {
            p = p * 10 % 97;
        }
        // p is at most 96, so the narrowing loses nothing.
        return static_cast<std::uint16_t>(p);
    };
    IbanLayout& electronic = country.electronic;
    // Read after the format loop, once bbanLength has its final value.
    electronic.length = country.IbanLength();
    // The BBAN's mask moves up by four to make room for the front. Bits 2 and 3 are the check
    // digits; bits 0 and 1 stay clear because the country code takes no digits.
    electronic.digits = (country.digitsAllowed << 4) | 0b1100;
    // Bits 0 and 1, the country's two letters. The BBAN's bits are already in place from the
    // format loop, so this adds to the mask and must not replace it.
    electronic.letters |= 0b0011;
    std::size_t digitsAfter = 6;
    // The test comes before the decrement, so the unsigned index runs from the last position down
    // to 0 without wrapping inside the body. Going backwards lets each position know how many
    // digits stand behind it.
    for (std::size_t i = country.bbanLength; i-- > 0;) {
        // The last position of any BBAN has six digits behind it and weighs 10^6 modulo 97, which
        // is 27.
        electronic.weights[4 + i] = power(digitsAfter);
        // A letter is worth 10 to 35, two digits, so it pushes what comes before it by two. In the
        // Netherlands' "4!a10!n" the digits have 6 to 15 digits after them, and the letters, from
        // the last to the first, 16, 18, 20 and 22. A position open to both kinds counts as one
        // digit, so the weights in front of it hold as they stand when it carries a digit; a
        // letter there multiplies them by ten.
        digitsAfter += country.allowed[i] == LetterKind ? 2U : 1U;
    }
    // Behind the first letter come the second letter and the check digits, four digits in all,
    // then two, one and none: weights 9, 3, 10 and 1. In Norway's NO9386011117947 the BBAN's
    // digits times their weights add up to 2345, N and O give 23 × 9 and 24 × 3, and the check
    // digits 9 × 10 and 3 × 1. The total is 2717, which leaves 1 modulo 97, as a right IBAN must.
    electronic.weights[0] = power(4);
    electronic.weights[1] = power(2);
    electronic.weights[2] = power(1);
    electronic.weights[3] = power(0);
    IbanLayout& grouped = country.grouped;
    // One space after each full group that has something behind it. 27 characters take 26 / 4 = 6
    // spaces, 33 in all, and 16 characters take 3, with none at the end.
    grouped.length = electronic.length + (electronic.length - 1) / 4;
    // g walks the grouped text and i the text without spaces; they part by one more at each space.
    for (std::size_t g = 0, i = 0; g < grouped.length; ++g) {
        // Four characters and a space make a period of five, so the spaces stand at 4, 9, 14 and
        // so on. The space consumes no character, so i must not move, and its place gets no bit in
        // the digit or letter masks.
        if (g % 5 == 4) {
            grouped.spaces |= std::uint64_t{1} << g;
            continue;
        }
        // Carries the bit of character i to its place g in the grouped text: the first character
        // of the BBAN, bit 4, goes to bit 5, just after the first space.
        grouped.digits |= ((electronic.digits >> i) & 1) << g;
        grouped.letters |= ((electronic.letters >> i) & 1) << g;
        // A space adds nothing to the number, so a character weighs the same in both layouts. i
        // advances here, after the two masks have read it.
        grouped.weights[g] = electronic.weights[i++];
    }
    return country;
}

// A national format outside the ISO registry.
constexpr IbanCountry National(std::string_view code, std::string_view name,
                               std::string_view format, std::string_view example,
                               NationalCheck check, Codes codes) {
    // Differs from a direct call to Country only in the flag that marks the format as one from
    // outside the ISO registry; masks, weights and facts are made the same way.
    return Country(code, name, format, example, check, codes, true);
}

// The SWIFT IBAN registry, release 101 (the countries' BBAN formats as its text file writes
// them, each country's example IBAN, and the bank and branch codes' positions), with France's
// territories that the registry lists under France, each with its own country code and
// France's format. One row a country; each example answers "juste" in ribkey's tests.
//
// National formats outside the registry, which the registry's own countries keep precedence
// over, as the central banks publish them and payment software takes them:
// - the Central African states (BEAC: Cameroon, Central African Republic, Chad, Congo,
//   Equatorial Guinea, Gabon), Comoros and Madagascar: France's RIB of digits, bank and branch
//   codes of 5, account of 11, RIB key;
// - the West African states (BCEAO, UEMOA's RIB of 24): a bank code of the country's two
//   letters and 3 digits, branch code of 5, account of 12, and a key that makes the whole
//   RIB, letters counted by the RIB table, a multiple of 97; Guinea-Bissau's IBAN of 25
//   carries no key;
// - Morocco: the RIB of 24 digits (bank 3, city 3, account 16, key 2), the key as the
//   UEMOA's.
// The examples are the IBANs these banks publish; every key rule holds on each of them.
constexpr IbanCountry Registry[] = {
    Country("AD", "Andorre", "4!n4!n12!c", "AD1200012030200359100100", NationalCheck::None,
            {0, 4, 4}),
    Country("AE", "Émirats arabes unis", "3!n16!n", "AE070331234567890123456", NationalCheck::None,
            {0, 3, 0}),
    Country("AL", "Albanie", "8!n16!c", "AL47212110090000000235698741", NationalCheck::Albanian,
            {0, 3, 4}),
    Country("AT", "Autriche", "5!n11!n", "AT611904300234573201", NationalCheck::None, {0, 5, 0}),
    Country("AZ", "Azerbaïdjan", "4!a20!c", "AZ21NABZ00000000137010001944", NationalCheck::None,
            {0, 4, 0}),
    Country("BA", "Bosnie-Herzégovine", "3!n3!n8!n2!n", "BA391290079401028494",
            NationalCheck::Mod97_10, {0, 3, 3}),
    Country("BE", "Belgique", "3!n7!n2!n", "BE68539007547034", NationalCheck::Belgian, {0, 3, 0}),
    National("BF", "Burkina Faso", "2!c3!n5!n12!n2!n", "BF42BF0840101300463574000390",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("BG", "Bulgarie", "4!a4!n2!n8!c", "BG80BNBG96611020345678", NationalCheck::None,
            {0, 4, 4}),
    Country("BH", "Bahreïn", "4!a14!c", "BH67BMAG00001299123456", NationalCheck::None, {0, 4, 0}),
    Country("BI", "Burundi", "5!n5!n11!n2!n", "BI4210000100010000332045181", NationalCheck::RibKey,
            {0, 5, 5}),
    National("BJ", "Bénin", "2!c3!n5!n12!n2!n", "BJ66BJ0610100100144390000769",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("BL", "Saint-Barthélemy", "5!n5!n11!c2!n", "BL6820041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("BR", "Brésil", "8!n5!n10!n1!a1!c", "BR1800360305000010009795493C1",
            NationalCheck::None, {0, 8, 5}),
    Country("BY", "Biélorussie", "4!c4!n16!c", "BY13NBRB3600900000002Z00AB00", NationalCheck::None,
            {0, 4, 0}),
    National("CF", "République centrafricaine", "5!n5!n11!n2!n", "CF4220001000010120069700160",
             NationalCheck::RibKey, {0, 5, 5}),
    National("CG", "Congo", "5!n5!n11!n2!n", "CG3930011000101013451300019", NationalCheck::RibKey,
             {0, 5, 5}),
    Country("CH", "Suisse", "5!n12!c", "CH9300762011623852957", NationalCheck::None, {0, 5, 0}),
    National("CI", "Côte d'Ivoire", "2!c3!n5!n12!n2!n", "CI93CI0080111301134291200589",
             NationalCheck::RibKey, {0, 5, 5}),
    National("CM", "Cameroun", "5!n5!n11!n2!n", "CM2110002000300277976315008",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("CR", "Costa Rica", "4!n14!n", "CR05015202001026284066", NationalCheck::None,
            {0, 4, 0}),
    Country("CY", "Chypre", "3!n5!n16!c", "CY17002001280000001200527600", NationalCheck::None,
            {0, 3, 5}),
    Country("CZ", "Tchéquie", "4!n16!n", "CZ6508000000192000145399", NationalCheck::CzechSlovak,
            {0, 4, 0}),
    Country("DE", "Allemagne", "8!n10!n", "DE89370400440532013000", NationalCheck::None, {0, 8, 0}),
    Country("DJ", "Djibouti", "5!n5!n11!n2!n", "DJ2100010000000154000100186", NationalCheck::RibKey,
            {0, 5, 5}),
    Country("DK", "Danemark", "4!n9!n1!n", "DK5000400440116243", NationalCheck::None, {0, 4, 0}),
    Country("DO", "République dominicaine", "4!c20!n", "DO28BAGR00000001212453611324",
            NationalCheck::None, {0, 4, 0}),
    Country("EE", "Estonie", "2!n14!n", "EE382200221020145685", NationalCheck::Estonian, {0, 2, 0}),
    Country("EG", "Égypte", "4!n4!n17!n", "EG380019000500000000263180002", NationalCheck::None,
            {0, 4, 4}),
    Country("ES", "Espagne", "4!n4!n1!n1!n10!n", "ES9121000418450200051332", NationalCheck::Spanish,
            {0, 4, 4}),
    Country("FI", "Finlande", "3!n11!n", "FI2112345600000785", NationalCheck::Finnish, {0, 3, 0}),
    Country("FK", "Îles Malouines", "2!a12!n", "FK88SC123456789012", NationalCheck::None,
            {0, 2, 0}),
    Country("FO", "Îles Féroé", "4!n9!n1!n", "FO6264600001631634", NationalCheck::None, {0, 4, 0}),
    Country("FR", "France", "5!n5!n11!c2!n", "FR1420041010050500013M02606", NationalCheck::RibKey,
            {0, 5, 5}),
    National("GA", "Gabon", "5!n5!n11!n2!n", "GA2140021010032001890020126", NationalCheck::RibKey,
             {0, 5, 5}),
    Country("GB", "Royaume-Uni", "4!a6!n8!n", "GB29NWBK60161331926819", NationalCheck::None,
            {0, 4, 6}),
    Country("GE", "Géorgie", "2!a16!n", "GE29NB0000000101904917", NationalCheck::None, {0, 2, 0}),
    Country("GF", "Guyane", "5!n5!n11!c2!n", "GF4120041010050500013M02606", NationalCheck::RibKey,
            {0, 5, 5}),
    Country("GI", "Gibraltar", "4!a15!c", "GI75NWBK000000007099453", NationalCheck::None,
            {0, 4, 0}),
    Country("GL", "Groenland", "4!n9!n1!n", "GL8964710001000206", NationalCheck::None, {0, 4, 0}),
    Country("GP", "Guadeloupe", "5!n5!n11!c2!n", "GP1120041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    National("GQ", "Guinée équatoriale", "5!n5!n11!n2!n", "GQ7050002001003715228190196",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("GR", "Grèce", "3!n4!n16!c", "GR1601101250000000012300695", NationalCheck::None,
            {0, 3, 4}),
    Country("GT", "Guatemala", "4!c20!c", "GT82TRAJ01020000001210029690", NationalCheck::None,
            {0, 4, 0}),
    National("GW", "Guinée-Bissau", "2!c3!n5!n11!n", "GW04GW1430010181800637601",
             NationalCheck::None, {0, 5, 5}),
    Country("HN", "Honduras", "4!a20!n", "HN88CABF00000000000250005469", NationalCheck::None,
            {0, 4, 0}),
    Country("HR", "Croatie", "7!n10!n", "HR1210010051863000160", NationalCheck::Croatian,
            {0, 7, 0}),
    Country("HU", "Hongrie", "3!n4!n1!n15!n1!n", "HU42117730161111101800000000",
            NationalCheck::Hungarian, {0, 3, 5}),
    Country("IE", "Irlande", "4!a6!n8!n", "IE29AIBK93115212345678", NationalCheck::None, {0, 4, 6}),
    Country("IL", "Israël", "3!n3!n13!n", "IL620108000000099999999", NationalCheck::None,
            {0, 3, 3}),
    Country("IQ", "Irak", "4!a3!n12!n", "IQ98NBIQ850123456789012", NationalCheck::None, {0, 4, 3}),
    Country("IS", "Islande", "4!n2!n6!n10!n", "IS140159260076545510730339",
            NationalCheck::Icelandic, {0, 2, 2}),
    Country("IT", "Italie", "1!a5!n5!n12!c", "IT60X0542811101000000123456", NationalCheck::Italian,
            {1, 5, 5}),
    Country("JO", "Jordanie", "4!a4!n18!c", "JO94CBJO0010000000000131000302", NationalCheck::None,
            {0, 4, 4}),
    National("KM", "Comores", "5!n5!n11!n2!n", "KM4600005000010010904400137", NationalCheck::RibKey,
             {0, 5, 5}),
    Country("KW", "Koweït", "4!a22!c", "KW81CBKU0000000000001234560101", NationalCheck::None,
            {0, 4, 0}),
    Country("KZ", "Kazakhstan", "3!n13!c", "KZ86125KZT5004100100", NationalCheck::None, {0, 3, 0}),
    Country("LB", "Liban", "4!n20!c", "LB62099900000001001901229114", NationalCheck::None,
            {0, 4, 0}),
    Country("LC", "Sainte-Lucie", "4!a24!c", "LC55HEMM000100010012001200023015",
            NationalCheck::None, {0, 4, 0}),
    Country("LI", "Liechtenstein", "5!n12!c", "LI21088100002324013AA", NationalCheck::None,
            {0, 5, 0}),
    Country("LT", "Lituanie", "5!n11!n", "LT121000011101001000", NationalCheck::None, {0, 5, 0}),
    Country("LU", "Luxembourg", "3!n13!c", "LU280019400644750000", NationalCheck::None, {0, 3, 0}),
    Country("LV", "Lettonie", "4!a13!c", "LV80BANK0000435195001", NationalCheck::None, {0, 4, 0}),
    Country("LY", "Libye", "3!n3!n15!n", "LY83002048000020100120361", NationalCheck::None,
            {0, 3, 3}),
    National("MA", "Maroc", "3!n3!n16!n2!n", "MA64011519000001205000534921", NationalCheck::RibKey,
             {0, 3, 3}),
    Country("MC", "Monaco", "5!n5!n11!c2!n", "MC5811222000010123456789030", NationalCheck::RibKey,
            {0, 5, 5}),
    Country("MD", "Moldavie", "2!c18!c", "MD24AG000225100013104168", NationalCheck::None,
            {0, 2, 0}),
    Country("ME", "Monténégro", "3!n13!n2!n", "ME25505000012345678951", NationalCheck::Mod97_10,
            {0, 3, 0}),
    Country("MF", "Saint-Martin", "5!n5!n11!c2!n", "MF8420041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    National("MG", "Madagascar", "5!n5!n11!n2!n", "MG4600005030071289421016045",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("MK", "Macédoine du Nord", "3!n10!c2!n", "MK07250120000058984", NationalCheck::Mod97_10,
            {0, 3, 0}),
    National("ML", "Mali", "2!c3!n5!n12!n2!n", "ML13ML0160120102600100668497",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("MN", "Mongolie", "4!n12!n", "MN121234123456789123", NationalCheck::None, {0, 4, 0}),
    Country("MQ", "Martinique", "5!n5!n11!c2!n", "MQ5120041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("MR", "Mauritanie", "5!n5!n11!n2!n", "MR1300020001010000123456753",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("MT", "Malte", "4!a5!n18!c", "MT84MALT011000012345MTLCAST001S", NationalCheck::None,
            {0, 4, 5}),
    Country("MU", "Maurice", "4!a2!n2!n12!n3!n3!a", "MU17BOMM0101101030300200000MUR",
            NationalCheck::None, {0, 6, 2}),
    Country("NC", "Nouvelle-Calédonie", "5!n5!n11!c2!n", "NC8420041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    National("NE", "Niger", "2!c3!n5!n12!n2!n", "NE58NE0380100100130305000268",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("NI", "Nicaragua", "4!a20!n", "NI45BAPR00000013000003558124", NationalCheck::None,
            {0, 4, 0}),
    Country("NL", "Pays-Bas", "4!a10!n", "NL91ABNA0417164300", NationalCheck::None, {0, 4, 0}),
    Country("NO", "Norvège", "4!n6!n1!n", "NO9386011117947", NationalCheck::Norwegian, {0, 4, 0}),
    Country("OM", "Oman", "3!n16!c", "OM810180000001299123456", NationalCheck::None, {0, 3, 0}),
    Country("PF", "Polynésie française", "5!n5!n11!c2!n", "PF5720041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("PK", "Pakistan", "4!a16!c", "PK36SCBL0000001123456702", NationalCheck::None,
            {0, 4, 0}),
    Country("PL", "Pologne", "8!n16!n", "PL61109010140000071219812874", NationalCheck::Polish,
            {0, 8, 0}),
    Country("PM", "Saint-Pierre-et-Miquelon", "5!n5!n11!c2!n", "PM3620041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("PS", "Palestine", "4!a21!c", "PS92PALS000000000400123456702", NationalCheck::None,
            {0, 4, 0}),
    Country("PT", "Portugal", "4!n4!n11!n2!n", "PT50000201231234567890154", NationalCheck::Mod97_10,
            {0, 4, 4}),
    Country("QA", "Qatar", "4!a21!c", "QA58DOHB00001234567890ABCDEFG", NationalCheck::None,
            {0, 4, 0}),
    Country("RE", "La Réunion", "5!n5!n11!c2!n", "RE4220041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("RO", "Roumanie", "4!a16!c", "RO49AAAA1B31007593840000", NationalCheck::None,
            {0, 4, 0}),
    Country("RS", "Serbie", "3!n13!n2!n", "RS35260005601001611379", NationalCheck::Mod97_10,
            {0, 3, 0}),
    Country("RU", "Russie", "9!n5!n15!c", "RU0304452522540817810538091310419", NationalCheck::None,
            {0, 9, 5}),
    Country("SA", "Arabie saoudite", "2!n18!c", "SA0380000000608010167519", NationalCheck::None,
            {0, 2, 0}),
    Country("SC", "Seychelles", "4!a2!n2!n16!n3!a", "SC18SSCB11010000000000001497USD",
            NationalCheck::None, {0, 6, 2}),
    Country("SD", "Soudan", "2!n12!n", "SD2129010501234001", NationalCheck::None, {0, 2, 0}),
    Country("SE", "Suède", "3!n16!n1!n", "SE4550000000058398257466", NationalCheck::None,
            {0, 3, 0}),
    Country("SI", "Slovénie", "5!n8!n2!n", "SI56263300012039086", NationalCheck::Mod97_10,
            {0, 5, 0}),
    Country("SK", "Slovaquie", "4!n6!n10!n", "SK3112000000198742637541", NationalCheck::CzechSlovak,
            {0, 4, 0}),
    Country("SM", "Saint-Marin", "1!a5!n5!n12!c", "SM86U0322509800000000270100",
            NationalCheck::Italian, {1, 5, 5}),
    National("SN", "Sénégal", "2!c3!n5!n12!n2!n", "SN08SN0100152000048500003035",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("SO", "Somalie", "4!n3!n12!n", "SO211000001001000100141", NationalCheck::None,
            {0, 4, 3}),
    Country("ST", "Sao Tomé-et-Principe", "4!n4!n11!n2!n", "ST23000100010051845310146",
            NationalCheck::None, {0, 4, 4}),
    Country("SV", "Salvador", "4!a20!n", "SV62CENR00000000000000700025", NationalCheck::None,
            {0, 4, 0}),
    National("TD", "Tchad", "5!n5!n11!n2!n", "TD8960002000010271091600153", NationalCheck::RibKey,
             {0, 5, 5}),
    Country("TF", "Terres australes françaises", "5!n5!n11!c2!n", "TF2120041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    National("TG", "Togo", "2!c3!n5!n12!n2!n", "TG53TG0090604310346500400070",
             NationalCheck::RibKey, {0, 5, 5}),
    Country("TL", "Timor oriental", "3!n14!n2!n", "TL380080012345678910157",
            NationalCheck::Mod97_10, {0, 3, 0}),
    Country("TN", "Tunisie", "2!n3!n13!n2!n", "TN5910006035183598478831", NationalCheck::RibKey,
            {0, 2, 3}),
    Country("TR", "Turquie", "5!n1!n16!c", "TR330006100519786457841326", NationalCheck::None,
            {0, 5, 0}),
    Country("UA", "Ukraine", "6!n19!c", "UA213223130000026007233566001", NationalCheck::None,
            {0, 6, 0}),
    Country("VA", "Vatican", "3!n15!n", "VA59001123000012345678", NationalCheck::None, {0, 3, 0}),
    Country("VG", "Îles Vierges britanniques", "4!a16!n", "VG96VPVG0000012345678901",
            NationalCheck::None, {0, 4, 0}),
    Country("WF", "Wallis-et-Futuna", "5!n5!n11!c2!n", "WF9120041010050500013M02606",
            NationalCheck::RibKey, {0, 5, 5}),
    Country("XK", "Kosovo", "4!n10!n2!n", "XK051212012345678906", NationalCheck::None, {0, 2, 2}),
    Country("YE", "Yémen", "4!a4!n18!c", "YE15CBYE0001018861234567891234", NationalCheck::None,
            {0, 4, 4}),
    Country("YT", "Mayotte", "5!n5!n11!c2!n", "YT3120041010050500013M02606", NationalCheck::RibKey,
            {0, 5, 5}),
};

} // namespace

// A view of the static table, not a copy: it stays valid for the whole program, and its rows are
// in alphabetical order of code.
std::span<const IbanCountry> IbanCountries() noexcept {
    return Registry;
}

// Every IBAN is read sixteen characters at a time, and the shortest (Norway's) in two
// eights: none may be shorter.
static_assert(std::ranges::all_of(Registry, [](const IbanCountry& country) {
    // Norway sits exactly on the limit: "4!n6!n1!n" makes 11 positions, and the four characters in
    // front bring it to 15. A format any shorter stops the build here.
    return country.IbanLength() >= 15;
}));
// FactsOf already catches a registry row without facts; equal sizes also catch facts left without
// a registry row.
static_assert(std::size(CountryFacts) == std::size(Registry));
// Ties the count that other code can use to the table itself, so a row added or removed without
// changing the constant does not compile.
static_assert(std::size(Registry) == IbanCountryCount);

// Registry has internal linkage, so this pointer is what lets code elsewhere index it directly.
// Row numbers in CountryRows start at 1, so number r stands for Countries[r - 1].
const IbanCountry* const detail::Countries = Registry;

// One slot for each pair of letters from AA to ZZ, which makes finding a country a single array
// read. A slot holds the row's number plus one, and 0 means that no country has that code. The
// index is only meaningful for two upper-case letters; other characters must be ruled out before
// it is computed, as they could fall outside the table or on another pair's slot.
const std::array<std::uint8_t, 26 * 26> detail::CountryRows = [] {
    std::array<std::uint8_t, 26 * 26> rows{};
    for (std::size_t i = 0; i < std::size(Registry); ++i) {
        const std::string_view code = Registry[i].code;
        // FR gives 5 × 26 + 17 = 147, and that slot receives 34, France being the 34th row. The
        // numbers must fit in 8 bits, so the table can hold at most 255 countries. Codes must be
        // distinct, as a second row with the same code would overwrite the first one's number.
        rows[static_cast<std::size_t>((code[0] - 'A') * 26 + (code[1] - 'A'))] =
            static_cast<std::uint8_t>(i + 1);
    }
    return rows;
}();

} // namespace accounts
