#pragma once

// IBANs whose national check characters are right, for each national rule: published ones
// (the registry's example, banks' and the peer libraries' examples) and accounts made for
// the remainders where a rule is easiest to get wrong. Each rule's examples differ in their
// check characters, so that a slip in weights, order or remainder changes at least one.

#include <cstddef>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace national_examples {

struct Example {
    std::string_view iban; // electronic
    std::string_view why;  // what it tries
};

struct Rule {
    std::string_view name;
    /// Where the check characters stand in the BBAN, 0-based.
    std::vector<std::size_t> checkPositions;
    /// Where the characters that they vouch for stand: [first, last) ranges in the BBAN.
    std::vector<std::pair<std::size_t, std::size_t>> covered;
    std::vector<Example> examples;
    /// Whether any one changed digit among those covered is caught (Spain's two remainders
    /// that both write 1 let some through).
    bool catchesEveryChangedDigit = true;
};

inline const std::vector<Rule>& Rules() {
    static const std::vector<Rule> rules = {
        {"Belgique: 10 chiffres modulo 97, 97 pour 0",
         {10, 11},
         {{0, 10}},
         {{"BE68539007547034", "registre"},
          {"BE71096123456769", "reste 69"},
          {"BE54310100270097", "reste 0, écrit 97"},
          {"BE54865622383797", "reste 0, écrit 97"},
          {"BE43516582259201", "reste 1"}}},
        {"Espagne: deux chiffres modulo 11",
         {8, 9},
         {{0, 8}, {10, 20}},
         {{"ES9121000418450200051332", "registre"},
          {"ES0400750078060500050355", "premier reste 0, écrit 0"},
          {"ES8620130095110201426812", "restes 1, écrits 1"},
          {"ES8820950497919107088631", "second reste 1, écrit 1"},
          {"ES0521053014113400002160", "restes 10, écrits 1"},
          {"ES2921002815982200599427", "9 et 8"}},
         false},
        {"Italie et Saint-Marin: lettre CIN",
         {0},
         {{1, 23}},
         {{"IT60X0542811101000000123456", "registre"},
          {"SM86U0322509800000000270100", "registre"},
          {"IT55U0306909606100000115930", "lettre U"},
          {"IT81D0200802482000101364765", "lettre D"},
          {"IT30O0760103200000012345678", "lettre O"},
          {"IT86I0843008591000000012BA6", "lettres dans le compte"}}},
        {"ISO 7064 MOD 97-10 sur le BBAN",
         {},
         {},
         {{"PT50000201231234567890154", "registre"},
          {"PT50147494741098206576598", "98"},
          {"PT50778631856374808543802", "02"},
          {"SI56263300012039086", "registre"},
          {"SI56191000000123438", "exemple publié"},
          {"SI56800765068341398", "98"},
          {"ME25505000012345678951", "registre"},
          {"RS35260005601001611379", "registre"},
          {"BA391290079401028494", "registre"},
          {"MK07250120000058984", "registre"},
          {"MK07250887286972098", "98"},
          {"MK07300727706190802", "02"},
          {"TL380080012345678910157", "registre"},
          {"TL380080845897714142898", "98"},
          {"TL380104720496248658702", "02"}}},
        {"Norvège: modulo 11, poids 5 4 3 2 7 6 5 4 3 2",
         {10},
         {{0, 10}},
         {{"NO9386011117947", "registre"},
          {"NO1949200696270", "reste 0, écrit 0"},
          {"NO2928827507700", "reste 0, écrit 0"},
          {"NO0515030383041", "reste 10, écrit 1"},
          {"NO2165040525119", "9"},
          {"NO2670320516038", "8"}}},
        {"Finlande: Luhn",
         {13},
         {{0, 13}},
         {{"FI2112345600000785", "registre"},
          {"FI5542345670000081", "1"},
          {"FI0286253550299210", "0"},
          {"FI6426030093756739", "9"}}},
        {"Estonie: 7 3 1 depuis la droite",
         {15},
         {{2, 15}},
         {{"EE382200221020145685", "registre"},
          {"EE342200221034126658", "8"},
          {"EE471000001020145685", "autre banque"},
          {"EE542294580730215730", "0"},
          {"EE472291024485948073", "3"},
          {"EE542206947422787589", "9"}}},
        {"Croatie: ISO 7064 MOD 11,10 de la banque et du compte",
         {6, 16},
         {{0, 6}, {7, 16}},
         {{"HR1210010051863000160", "registre"},
          {"HR8632488104116545787", "0 et 7"},
          {"HR0297933392319670490", "9 et 0"}}},
        {"Tchéquie et Slovaquie: modulo 11 du préfixe et du compte",
         {9, 19},
         {{4, 9}, {10, 19}},
         {{"CZ6508000000192000145399", "registre"},
          {"CZ9455000000001011038930", "compte écrit 0"},
          {"CZ8108000725302028766293", "préfixe 0"},
          {"CZ8308005395161294289130", "préfixe 6, compte 0"},
          {"SK3112000000198742637541", "registre"},
          {"SK6008006129208192069470", "0 et 0"}}},
        {"Pologne: 3 9 7 1 de la banque et de l'agence",
         {7},
         {{0, 7}},
         {{"PL61109010140000071219812874", "registre"},
          {"PL27114020040000300201355387", "4"},
          {"PL10105000997603123456789123", "9"},
          {"PL54077215407320309319654275", "somme multiple de 10, écrit 0"},
          {"PL74473812477146522817316934", "7"}}},
        {"Hongrie: 9 7 3 1 de la banque et du compte",
         {7, 23},
         {{0, 7}, {8, 23}},
         {{"HU42117730161111101800000000", "registre"},
          {"HU06543487109350065435944955", "0 et 5"},
          {"HU05630104134130268565912200", "3 et 0"}}},
        {"France, Monaco et territoires: clé RIB",
         {21, 22},
         {{0, 21}},
         {{"FR7630004000011234567890173", "73"},
          {"FR1420041010050500013M02606", "lettre dans le compte"},
          {"MC5811222000010123456789030", "30"},
          {"FR7630006000011234567890189", "89"},
          {"FR7610107001011234567890129", "29"}}},
        {"Afrique centrale, Comores, Madagascar, Mauritanie, Burundi, Djibouti: clé RIB",
         {21, 22},
         {{0, 21}},
         {{"CM2110002000300277976315008", "exemple publié"},
          {"CF4220001000010120069700160", "exemple publié"},
          {"TD8960002000010271091600153", "exemple publié"},
          {"TD8960003000203710253860174", "exemple publié"},
          {"CG3930011000101013451300019", "exemple publié"},
          {"CG3930013020003710721836132", "exemple publié"},
          {"GQ7050002001003715228190196", "exemple publié"},
          {"GA2140021010032001890020126", "exemple publié"},
          {"GA2142001007341520000106963", "exemple publié"},
          {"KM4600005000010010904400137", "exemple publié"},
          {"MG4600005030071289421016045", "exemple publié"},
          {"MR1300020001010000123456753", "registre"},
          {"BI4210000100010000332045181", "registre"},
          {"DJ2100010000000154000100186", "registre"},
          {"DJ2110002010010409943020008", "exemple publié"},
          {"CM2110005001000931002516797", "clé 97"},
          {"GA2140003000016480445765801", "clé 01"},
          {"CG3930011000102725332045010", "clé 10"}}},
        {"Afrique de l'Ouest (UEMOA): clé RIB sur 24, lettres du code banque",
         {22, 23},
         {{0, 22}},
         {{"SN08SN0100152000048500003035", "exemple publié"},
          {"SN08SN1400100201300000007359", "exemple publié"},
          {"SN08SN0940100914102603740106", "exemple publié, clé 06"},
          {"CI93CI0080111301134291200589", "exemple publié"},
          {"CI93CI1630120500000020043593", "exemple publié"},
          {"BJ66BJ0610100100144390000769", "exemple publié"},
          {"BF42BF0840101300463574000390", "exemple publié"},
          {"ML13ML0160120102600100668497", "exemple publié, clé 97"},
          {"NE58NE0380100100130305000268", "exemple publié"},
          {"TG53TG0090604310346500400070", "exemple publié"},
          {"CI93CI0010100086085547106797", "clé 97"},
          {"SN08SN0120100056105138814701", "clé 01"},
          {"ML13ML0160120033834980320810", "clé 10"}}},
        {"Tunisie et Maroc: clé RIB de 20 et de 24 chiffres",
         {},
         {},
         {{"TN5910006035183598478831", "registre"},
          {"TN5910006518264197745897", "clé 97"},
          {"TN5908001106201773643201", "clé 01"},
          {"MA64011519000001205000534921", "exemple publié"},
          {"MA64011519715832489284494797", "clé 97"}}},
        {"Albanie: 9 7 3 1 de la banque et de l'agence",
         {7},
         {{0, 7}},
         {{"AL47212110090000000235698741", "registre"},
          {"AL89298149500000000235698741", "somme multiple de 10, écrit 0"},
          {"AL74512119090000000235698741", "9"}}},
        {"Islande: numéro d'identité (kennitala) modulo 11",
         {20},
         {{12, 20}},
         {{"IS140159260076545510730339", "registre"},
          {"IS650159260076541712626909", "reste 0, écrit 0"},
          {"IS440159260076542005466019", "reste 10, écrit 1"}}},
    };
    return rules;
}

/// The rule's check positions in a BBAN; the last two where the rule takes them at the end.
inline std::vector<std::size_t> CheckPositions(const Rule& rule, std::size_t bbanLength) {
    if (!rule.checkPositions.empty()) {
        return rule.checkPositions;
    }
    return {bbanLength - 2, bbanLength - 1};
}

/// A character made wrong: the next digit, or the next letter, round from 9 or Z.
inline char Other(char c) {
    if (c >= '0' && c <= '9') {
        return c == '9' ? '0' : static_cast<char>(c + 1);
    }
    return c == 'Z' ? 'A' : static_cast<char>(c + 1);
}

/// Accounts that no national check character can make right, with right IBAN check digits:
/// never given a check character.
inline constexpr std::string_view Uncheckable[] = {
    "NO1219690385620", // Norway: a remainder of 1 leaves 10
    "NO8219690385621",
    "CZ9208008383647144730240", // the account's remainder leaves 10
    "CZ0908002384909598442874", // the prefix's
    "IS380159260076541810099009", // Iceland: the identity number's remainder leaves 10
};

} // namespace national_examples
