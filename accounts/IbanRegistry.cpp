#include "IbanRegistry.h"

#include <algorithm>

namespace accounts {

namespace {

// A row of the registry: the kinds of the BBAN's positions read from its format, a count
// and a kind at a time ("4!a" is four upper-case letters).
constexpr IbanCountry Country(std::string_view code, std::string_view name, std::string_view format,
                              std::string_view example, NationalCheck check) {
    IbanCountry country{code, name, format, example, check};
    std::size_t count = 0;
    for (const char c : format) {
        if (c >= '0' && c <= '9') {
            count = count * 10 + static_cast<std::size_t>(c - '0');
        } else if (c == 'n' || c == 'a' || c == 'c') {
            for (; count > 0; --count) {
                const std::uint8_t allowed = c == 'n'   ? DigitKind
                                             : c == 'a' ? LetterKind
                                                        : DigitKind | LetterKind;
                country.digitsAllowed |=
                    (allowed & DigitKind) != 0 ? std::uint64_t{1} << country.bbanLength : 0;
                country.electronic.letters |=
                    (allowed & LetterKind) != 0 ? std::uint64_t{1} << (4 + country.bbanLength) : 0;
                country.allowed[country.bbanLength++] = allowed;
            }
        }
    }
    // The BBAN from its end, behind it the country's two letters and the check digits (six
    // digits), then those four in front; written out electronic, then grouped by four.
    const auto power = [](std::size_t digits) {
        unsigned p = 1;
        for (std::size_t i = 0; i < digits; ++i) {
            p = p * 10 % 97;
        }
        return static_cast<std::uint16_t>(p);
    };
    IbanLayout& electronic = country.electronic;
    electronic.length = country.IbanLength();
    electronic.digits = (country.digitsAllowed << 4) | 0b1100;
    electronic.letters |= 0b0011;
    std::size_t digitsAfter = 6;
    for (std::size_t i = country.bbanLength; i-- > 0;) {
        electronic.weights[4 + i] = power(digitsAfter);
        digitsAfter += country.allowed[i] == LetterKind ? 2U : 1U;
    }
    electronic.weights[0] = power(4);
    electronic.weights[1] = power(2);
    electronic.weights[2] = power(1);
    electronic.weights[3] = power(0);
    IbanLayout& grouped = country.grouped;
    grouped.length = electronic.length + (electronic.length - 1) / 4;
    for (std::size_t g = 0, i = 0; g < grouped.length; ++g) {
        if (g % 5 == 4) {
            grouped.spaces |= std::uint64_t{1} << g;
            continue;
        }
        grouped.digits |= ((electronic.digits >> i) & 1) << g;
        grouped.letters |= ((electronic.letters >> i) & 1) << g;
        grouped.weights[g] = electronic.weights[i++];
    }
    return country;
}

// The SWIFT IBAN registry, release 101 (the countries' BBAN formats as its text file writes
// them, and each country's example IBAN), with France's territories that the registry lists
// under France, each with its own country code and France's format. One row a country; each
// example answers "juste" in ribkey's tests.
constexpr IbanCountry Registry[] = {
    Country("AD", "Andorre", "4!n4!n12!c", "AD1200012030200359100100", NationalCheck::None),
    Country("AE", "Émirats arabes unis", "3!n16!n", "AE070331234567890123456", NationalCheck::None),
    Country("AL", "Albanie", "8!n16!c", "AL47212110090000000235698741", NationalCheck::None),
    Country("AT", "Autriche", "5!n11!n", "AT611904300234573201", NationalCheck::None),
    Country("AZ", "Azerbaïdjan", "4!a20!c", "AZ21NABZ00000000137010001944", NationalCheck::None),
    Country("BA", "Bosnie-Herzégovine", "3!n3!n8!n2!n", "BA391290079401028494",
            NationalCheck::Mod97_10),
    Country("BE", "Belgique", "3!n7!n2!n", "BE68539007547034", NationalCheck::Belgian),
    Country("BG", "Bulgarie", "4!a4!n2!n8!c", "BG80BNBG96611020345678", NationalCheck::None),
    Country("BH", "Bahreïn", "4!a14!c", "BH67BMAG00001299123456", NationalCheck::None),
    Country("BI", "Burundi", "5!n5!n11!n2!n", "BI4210000100010000332045181", NationalCheck::None),
    Country("BL", "Saint-Barthélemy", "5!n5!n11!c2!n", "BL6820041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("BR", "Brésil", "8!n5!n10!n1!a1!c", "BR1800360305000010009795493C1",
            NationalCheck::None),
    Country("BY", "Biélorussie", "4!c4!n16!c", "BY13NBRB3600900000002Z00AB00", NationalCheck::None),
    Country("CH", "Suisse", "5!n12!c", "CH9300762011623852957", NationalCheck::None),
    Country("CR", "Costa Rica", "4!n14!n", "CR05015202001026284066", NationalCheck::None),
    Country("CY", "Chypre", "3!n5!n16!c", "CY17002001280000001200527600", NationalCheck::None),
    Country("CZ", "Tchéquie", "4!n16!n", "CZ6508000000192000145399", NationalCheck::CzechSlovak),
    Country("DE", "Allemagne", "8!n10!n", "DE89370400440532013000", NationalCheck::None),
    Country("DJ", "Djibouti", "5!n5!n11!n2!n", "DJ2100010000000154000100186", NationalCheck::None),
    Country("DK", "Danemark", "4!n9!n1!n", "DK5000400440116243", NationalCheck::None),
    Country("DO", "République dominicaine", "4!c20!n", "DO28BAGR00000001212453611324",
            NationalCheck::None),
    Country("EE", "Estonie", "2!n14!n", "EE382200221020145685", NationalCheck::Estonian),
    Country("EG", "Égypte", "4!n4!n17!n", "EG380019000500000000263180002", NationalCheck::None),
    Country("ES", "Espagne", "4!n4!n1!n1!n10!n", "ES9121000418450200051332",
            NationalCheck::Spanish),
    Country("FI", "Finlande", "3!n11!n", "FI2112345600000785", NationalCheck::Finnish),
    Country("FK", "Îles Malouines", "2!a12!n", "FK88SC123456789012", NationalCheck::None),
    Country("FO", "Îles Féroé", "4!n9!n1!n", "FO6264600001631634", NationalCheck::None),
    Country("FR", "France", "5!n5!n11!c2!n", "FR1420041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("GB", "Royaume-Uni", "4!a6!n8!n", "GB29NWBK60161331926819", NationalCheck::None),
    Country("GE", "Géorgie", "2!a16!n", "GE29NB0000000101904917", NationalCheck::None),
    Country("GF", "Guyane", "5!n5!n11!c2!n", "GF4120041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("GI", "Gibraltar", "4!a15!c", "GI75NWBK000000007099453", NationalCheck::None),
    Country("GL", "Groenland", "4!n9!n1!n", "GL8964710001000206", NationalCheck::None),
    Country("GP", "Guadeloupe", "5!n5!n11!c2!n", "GP1120041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("GR", "Grèce", "3!n4!n16!c", "GR1601101250000000012300695", NationalCheck::None),
    Country("GT", "Guatemala", "4!c20!c", "GT82TRAJ01020000001210029690", NationalCheck::None),
    Country("HN", "Honduras", "4!a20!n", "HN88CABF00000000000250005469", NationalCheck::None),
    Country("HR", "Croatie", "7!n10!n", "HR1210010051863000160", NationalCheck::Croatian),
    Country("HU", "Hongrie", "3!n4!n1!n15!n1!n", "HU42117730161111101800000000",
            NationalCheck::Hungarian),
    Country("IE", "Irlande", "4!a6!n8!n", "IE29AIBK93115212345678", NationalCheck::None),
    Country("IL", "Israël", "3!n3!n13!n", "IL620108000000099999999", NationalCheck::None),
    Country("IQ", "Irak", "4!a3!n12!n", "IQ98NBIQ850123456789012", NationalCheck::None),
    Country("IS", "Islande", "4!n2!n6!n10!n", "IS140159260076545510730339", NationalCheck::None),
    Country("IT", "Italie", "1!a5!n5!n12!c", "IT60X0542811101000000123456", NationalCheck::Italian),
    Country("JO", "Jordanie", "4!a4!n18!c", "JO94CBJO0010000000000131000302", NationalCheck::None),
    Country("KW", "Koweït", "4!a22!c", "KW81CBKU0000000000001234560101", NationalCheck::None),
    Country("KZ", "Kazakhstan", "3!n13!c", "KZ86125KZT5004100100", NationalCheck::None),
    Country("LB", "Liban", "4!n20!c", "LB62099900000001001901229114", NationalCheck::None),
    Country("LC", "Sainte-Lucie", "4!a24!c", "LC55HEMM000100010012001200023015",
            NationalCheck::None),
    Country("LI", "Liechtenstein", "5!n12!c", "LI21088100002324013AA", NationalCheck::None),
    Country("LT", "Lituanie", "5!n11!n", "LT121000011101001000", NationalCheck::None),
    Country("LU", "Luxembourg", "3!n13!c", "LU280019400644750000", NationalCheck::None),
    Country("LV", "Lettonie", "4!a13!c", "LV80BANK0000435195001", NationalCheck::None),
    Country("LY", "Libye", "3!n3!n15!n", "LY83002048000020100120361", NationalCheck::None),
    Country("MC", "Monaco", "5!n5!n11!c2!n", "MC5811222000010123456789030",
            NationalCheck::FrenchRib),
    Country("MD", "Moldavie", "2!c18!c", "MD24AG000225100013104168", NationalCheck::None),
    Country("ME", "Monténégro", "3!n13!n2!n", "ME25505000012345678951", NationalCheck::Mod97_10),
    Country("MF", "Saint-Martin", "5!n5!n11!c2!n", "MF8420041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("MK", "Macédoine du Nord", "3!n10!c2!n", "MK07250120000058984", NationalCheck::None),
    Country("MN", "Mongolie", "4!n12!n", "MN121234123456789123", NationalCheck::None),
    Country("MQ", "Martinique", "5!n5!n11!c2!n", "MQ5120041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("MR", "Mauritanie", "5!n5!n11!n2!n", "MR1300020001010000123456753",
            NationalCheck::None),
    Country("MT", "Malte", "4!a5!n18!c", "MT84MALT011000012345MTLCAST001S", NationalCheck::None),
    Country("MU", "Maurice", "4!a2!n2!n12!n3!n3!a", "MU17BOMM0101101030300200000MUR",
            NationalCheck::None),
    Country("NC", "Nouvelle-Calédonie", "5!n5!n11!c2!n", "NC8420041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("NI", "Nicaragua", "4!a20!n", "NI45BAPR00000013000003558124", NationalCheck::None),
    Country("NL", "Pays-Bas", "4!a10!n", "NL91ABNA0417164300", NationalCheck::None),
    Country("NO", "Norvège", "4!n6!n1!n", "NO9386011117947", NationalCheck::Norwegian),
    Country("OM", "Oman", "3!n16!c", "OM810180000001299123456", NationalCheck::None),
    Country("PF", "Polynésie française", "5!n5!n11!c2!n", "PF5720041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("PK", "Pakistan", "4!a16!c", "PK36SCBL0000001123456702", NationalCheck::None),
    Country("PL", "Pologne", "8!n16!n", "PL61109010140000071219812874", NationalCheck::Polish),
    Country("PM", "Saint-Pierre-et-Miquelon", "5!n5!n11!c2!n", "PM3620041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("PS", "Palestine", "4!a21!c", "PS92PALS000000000400123456702", NationalCheck::None),
    Country("PT", "Portugal", "4!n4!n11!n2!n", "PT50000201231234567890154",
            NationalCheck::Mod97_10),
    Country("QA", "Qatar", "4!a21!c", "QA58DOHB00001234567890ABCDEFG", NationalCheck::None),
    Country("RE", "La Réunion", "5!n5!n11!c2!n", "RE4220041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("RO", "Roumanie", "4!a16!c", "RO49AAAA1B31007593840000", NationalCheck::None),
    Country("RS", "Serbie", "3!n13!n2!n", "RS35260005601001611379", NationalCheck::Mod97_10),
    Country("RU", "Russie", "9!n5!n15!c", "RU0304452522540817810538091310419", NationalCheck::None),
    Country("SA", "Arabie saoudite", "2!n18!c", "SA0380000000608010167519", NationalCheck::None),
    Country("SC", "Seychelles", "4!a2!n2!n16!n3!a", "SC18SSCB11010000000000001497USD",
            NationalCheck::None),
    Country("SD", "Soudan", "2!n12!n", "SD2129010501234001", NationalCheck::None),
    Country("SE", "Suède", "3!n16!n1!n", "SE4550000000058398257466", NationalCheck::None),
    Country("SI", "Slovénie", "5!n8!n2!n", "SI56263300012039086", NationalCheck::Mod97_10),
    Country("SK", "Slovaquie", "4!n6!n10!n", "SK3112000000198742637541",
            NationalCheck::CzechSlovak),
    Country("SM", "Saint-Marin", "1!a5!n5!n12!c", "SM86U0322509800000000270100",
            NationalCheck::Italian),
    Country("SO", "Somalie", "4!n3!n12!n", "SO211000001001000100141", NationalCheck::None),
    Country("ST", "Sao Tomé-et-Principe", "4!n4!n11!n2!n", "ST23000100010051845310146",
            NationalCheck::None),
    Country("SV", "Salvador", "4!a20!n", "SV62CENR00000000000000700025", NationalCheck::None),
    Country("TF", "Terres australes françaises", "5!n5!n11!c2!n", "TF2120041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("TL", "Timor oriental", "3!n14!n2!n", "TL380080012345678910157", NationalCheck::None),
    Country("TN", "Tunisie", "2!n3!n13!n2!n", "TN5910006035183598478831", NationalCheck::None),
    Country("TR", "Turquie", "5!n1!n16!c", "TR330006100519786457841326", NationalCheck::None),
    Country("UA", "Ukraine", "6!n19!c", "UA213223130000026007233566001", NationalCheck::None),
    Country("VA", "Vatican", "3!n15!n", "VA59001123000012345678", NationalCheck::None),
    Country("VG", "Îles Vierges britanniques", "4!a16!n", "VG96VPVG0000012345678901",
            NationalCheck::None),
    Country("WF", "Wallis-et-Futuna", "5!n5!n11!c2!n", "WF9120041010050500013M02606",
            NationalCheck::FrenchRib),
    Country("XK", "Kosovo", "4!n10!n2!n", "XK051212012345678906", NationalCheck::None),
    Country("YE", "Yémen", "4!a4!n18!c", "YE15CBYE0001018861234567891234", NationalCheck::None),
    Country("YT", "Mayotte", "5!n5!n11!c2!n", "YT3120041010050500013M02606",
            NationalCheck::FrenchRib),
};

} // namespace

std::span<const IbanCountry> IbanCountries() noexcept {
    return Registry;
}

// Every IBAN is read sixteen characters at a time, and the shortest (Norway's) in two
// eights: none may be shorter.
static_assert(std::ranges::all_of(Registry, [](const IbanCountry& country) {
    return country.IbanLength() >= 15;
}));

const IbanCountry* const detail::Countries = Registry;

const std::array<std::uint8_t, 26 * 26> detail::CountryRows = [] {
    std::array<std::uint8_t, 26 * 26> rows{};
    for (std::size_t i = 0; i < std::size(Registry); ++i) {
        const std::string_view code = Registry[i].code;
        rows[static_cast<std::size_t>((code[0] - 'A') * 26 + (code[1] - 'A'))] =
            static_cast<std::uint8_t>(i + 1);
    }
    return rows;
}();

} // namespace accounts
