#include "NationalChecks.h"

#include "UPasswordDecoding.h"

#include <cstdint>

// Each rule as the public descriptions of the country's account numbers give it; its worked
// example is the registry's example IBAN of the country, which the tests check.

namespace accounts {

namespace {

int Digit(char c) noexcept {
    return c - '0';
}

char DigitChar(int value) noexcept {
    return static_cast<char>('0' + value);
}

bool AllDigits(std::string_view text) noexcept {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The digits of `text` (all digits) read as a number, modulo 97, after `remainder`: whole
// in 64 bits, the remainder taken only when the next digit could overflow.
int Mod97(std::string_view text, int remainder = 0) noexcept {
    std::uint64_t number = static_cast<std::uint64_t>(remainder);
    for (const char c : text) {
        number = number * 10 + static_cast<std::uint64_t>(Digit(c));
        if (number >= std::uint64_t{1} << 59) {
            number %= 97;
        }
    }
    return static_cast<int>(number % 97);
}

// The RIB key: the last two digits make the whole BBAN, letters counted by the RIB letter
// table, a multiple of 97: 97 − (the rest × 100 mod 97), 01 to 97. France's 23 characters
// the window's way, 97 − (89 × bank + 15 × branch + 3 × account) mod 97, which is the same
// (example 20041 01005 0500013M026, key 06); Tunisia's 20 digits (10 006 0351835984788, key
// 31) and the UEMOA's 24 (SN010 01520 000048500003, key 35), letters in the bank code, alike.
bool SetRibKey(std::span<char> bban) {
    const std::size_t body = bban.size() - 2;
    int key = -1;
    if (body == 21) {
        key = rib_detail::KeyOfLettersAndDigits(bban.data());
    } else {
        // The letters as the RIB table counts them, then the digits' remainder.
        char digits[MaxIbanLength];
        for (std::size_t i = 0; i < body; ++i) {
            digits[i] = DecodeLetter(bban[i]);
            if (digits[i] < '0' || digits[i] > '9') {
                return false;
            }
        }
        key = 97 - Mod97("00", Mod97(std::string_view(digits, body)));
    }
    if (key < 0) {
        return false;
    }
    bban[body] = DigitChar(key / 10);
    bban[body + 1] = DigitChar(key % 10);
    return true;
}

std::string_view View(std::span<char> text, std::size_t start, std::size_t length) noexcept {
    return {text.data() + start, length};
}

// Belgium: the last two digits are the first ten modulo 97, 97 for 0. Example: 539-0075470-34,
// 5390075470 mod 97 = 34.
bool SetBelgian(std::span<char> bban) {
    if (!AllDigits(View(bban, 0, 10))) {
        return false;
    }
    const int check = Mod97(View(bban, 0, 10));
    const int written = check == 0 ? 97 : check;
    bban[10] = DigitChar(written / 10);
    bban[11] = DigitChar(written % 10);
    return true;
}

// Spain: two "dígitos de control", each 11 − (weighted sum mod 11) with weights 1, 2, 4, 8,
// 5, 10, 9, 7, 3, 6 (11 gives 0, 10 gives 1): the first over "00", the bank and the branch
// codes, the second over the account number. Example: 2100 0418 45 0200051332. Fewer than
// ten digits take the last weights, as if zeros came before them.
int SpanishDigit(std::string_view digits) noexcept {
    constexpr int weights[] = {1, 2, 4, 8, 5, 10, 9, 7, 3, 6};
    int sum = 0;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        sum += Digit(digits[i]) * weights[10 - digits.size() + i];
    }
    const int digit = 11 - sum % 11;
    return digit == 11 ? 0 : digit == 10 ? 1 : digit;
}

bool SetSpanish(std::span<char> bban) {
    bban[8] = DigitChar(SpanishDigit(View(bban, 0, 8)));
    bban[9] = DigitChar(SpanishDigit(View(bban, 10, 10)));
    return true;
}

// Italy and San Marino: the CIN letter over the ABI, the CAB and the account (22
// characters): characters in odd places (1st, 3rd, ...) count by the odd table, those in even
// places as their value (digits 0 to 9, letters A = 0 to Z = 25); the sum modulo 26 is the
// letter. Example: X 05428 11101 000000123456.
bool SetItalian(std::span<char> bban) {
    constexpr int odd[] = {1,  0,  5, 7, 9, 13, 15, 17, 19, 21, 2,  4,  18,
                           20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
    int sum = 0;
    for (std::size_t i = 1; i < 23; ++i) {
        const char c = bban[i];
        const int value = c >= 'A' ? c - 'A' : Digit(c);
        sum += i % 2 == 1 ? odd[value] : value;
    }
    bban[0] = static_cast<char>('A' + sum % 26);
    return true;
}

// Portugal, Slovenia, Montenegro, Serbia, Bosnia and Herzegovina: the last two digits make the
// whole BBAN 1 modulo 97 (ISO 7064 MOD 97-10): 98 − (the other digits × 100 mod 97). Example:
// Portugal 0002 0123 12345678901 54.
bool SetMod97_10(std::span<char> bban) {
    const std::size_t body = bban.size() - 2;
    if (!AllDigits(View(bban, 0, body))) {
        return false;
    }
    const int check = 98 - Mod97("00", Mod97(View(bban, 0, body)));
    bban[body] = DigitChar(check / 10);
    bban[body + 1] = DigitChar(check % 10);
    return true;
}

// Norway: the last digit, 11 − (weighted sum mod 11) over the first ten with weights 5, 4,
// 3, 2, 7, 6, 5, 4, 3, 2; 11 gives 0, and a remainder of 1 no account has. Example: 8601 11 17947.
bool SetNorwegian(std::span<char> bban) {
    constexpr int weights[] = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        sum += Digit(bban[i]) * weights[i];
    }
    const int digit = (11 - sum % 11) % 11;
    if (digit == 10) {
        return false;
    }
    bban[10] = DigitChar(digit);
    return true;
}

// Finland: the last digit is the Luhn digit of the first thirteen. Example: 123456 0000078 5.
bool SetFinnish(std::span<char> bban) {
    int sum = 0;
    for (std::size_t i = 0; i < 13; ++i) {
        int value = Digit(bban[12 - i]) * (i % 2 == 0 ? 2 : 1);
        sum += value > 9 ? value - 9 : value;
    }
    bban[13] = DigitChar((10 - sum % 10) % 10);
    return true;
}

// Estonia: the last digit, over the branch code and the account (13 digits) with weights 7,
// 3, 1 from the right: (10 − sum mod 10) mod 10. Example: 22 00 22102014568 5.
bool SetEstonian(std::span<char> bban) {
    constexpr int weights[] = {7, 3, 1};
    int sum = 0;
    for (std::size_t i = 0; i < 13; ++i) {
        sum += Digit(bban[14 - i]) * weights[i % 3];
    }
    bban[15] = DigitChar((10 - sum % 10) % 10);
    return true;
}

// ISO 7064 MOD 11,10: the digit that makes `digits` and it hold.
int Mod11_10(std::string_view digits) noexcept {
    int product = 10;
    for (const char c : digits) {
        int sum = (product + Digit(c)) % 10;
        product = (sum == 0 ? 10 : sum) * 2 % 11;
    }
    return (11 - product) % 10;
}

// Croatia: the bank code's seventh digit and the account's tenth, each ISO 7064 MOD 11,10 of
// the digits before it. Example: 1001005 1863000160.
bool SetCroatian(std::span<char> bban) {
    bban[6] = DigitChar(Mod11_10(View(bban, 0, 6)));
    bban[16] = DigitChar(Mod11_10(View(bban, 7, 9)));
    return true;
}

// Czechia and Slovakia: the prefix (6 digits) and the account (10 digits) each a multiple of
// 11 with weights 6, 3, 7, 9, 10, 5, 8, 4, 2, 1 (the prefix takes the last six); the last
// digit of each is set so, which a remainder of 10 forbids. Example: 0800 000019 2000145399.
bool SetCzechSlovak(std::span<char> bban) {
    constexpr int weights[] = {6, 3, 7, 9, 10, 5, 8, 4, 2, 1};
    const auto setLast = [&](std::size_t start, std::size_t length) {
        int sum = 0;
        for (std::size_t i = 0; i + 1 < length; ++i) {
            sum += Digit(bban[start + i]) * weights[10 - length + i];
        }
        const int digit = (11 - sum % 11) % 11; // the last weight is 1
        if (digit == 10) {
            return false;
        }
        bban[start + length - 1] = DigitChar(digit);
        return true;
    };
    return setLast(4, 6) && setLast(10, 10);
}

// Poland: the bank and branch code's eighth digit, (10 − sum mod 10) mod 10 with weights 3,
// 9, 7, 1, 3, 9, 7. Example: 1090 1014.
bool SetPolish(std::span<char> bban) {
    constexpr int weights[] = {3, 9, 7, 1, 3, 9, 7};
    int sum = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        sum += Digit(bban[i]) * weights[i];
    }
    bban[7] = DigitChar((10 - sum % 10) % 10);
    return true;
}

// Hungary: the bank and branch code's eighth digit and the account's last, each (10 − sum
// mod 10) mod 10 with weights 9, 7, 3, 1 repeated. Example: 1177301 6 111110180000000 0.
bool SetHungarian(std::span<char> bban) {
    constexpr int weights[] = {9, 7, 3, 1};
    const auto digit = [&](std::size_t start, std::size_t length) {
        int sum = 0;
        for (std::size_t i = 0; i < length; ++i) {
            sum += Digit(bban[start + i]) * weights[i % 4];
        }
        return DigitChar((10 - sum % 10) % 10);
    };
    bban[7] = digit(0, 7);
    bban[23] = digit(8, 15);
    return true;
}

// Albania: the bank and branch code's eighth digit, (10 − sum mod 10) mod 10 with weights 9,
// 7, 3, 1, 9, 7, 3. Example: 212 1100 9.
bool SetAlbanian(std::span<char> bban) {
    constexpr int weights[] = {9, 7, 3, 1, 9, 7, 3};
    int sum = 0;
    for (std::size_t i = 0; i < 7; ++i) {
        sum += Digit(bban[i]) * weights[i];
    }
    bban[7] = DigitChar((10 - sum % 10) % 10);
    return true;
}

// Iceland: the account ends with its holder's identity number (kennitala), whose ninth digit
// is 11 − (sum mod 11) over the first eight with weights 3, 2, 7, 6, 5, 4, 3, 2; 11 gives 0,
// and a remainder of 1 no number has. Example: 551073-0339, 85 mod 11 = 8, digit 3.
bool SetIcelandic(std::span<char> bban) {
    constexpr int weights[] = {3, 2, 7, 6, 5, 4, 3, 2};
    int sum = 0;
    for (std::size_t i = 0; i < 8; ++i) {
        sum += Digit(bban[12 + i]) * weights[i];
    }
    const int digit = (11 - sum % 11) % 11;
    if (digit == 10) {
        return false;
    }
    bban[20] = DigitChar(digit);
    return true;
}

} // namespace

bool SetNationalCheck(NationalCheck check, std::span<char> bban) {
    switch (check) {
    case NationalCheck::None:
        return true;
    case NationalCheck::RibKey:
        return SetRibKey(bban);
    case NationalCheck::Belgian:
        return SetBelgian(bban);
    case NationalCheck::Spanish:
        return SetSpanish(bban);
    case NationalCheck::Italian:
        return SetItalian(bban);
    case NationalCheck::Mod97_10:
        return SetMod97_10(bban);
    case NationalCheck::Norwegian:
        return SetNorwegian(bban);
    case NationalCheck::Finnish:
        return SetFinnish(bban);
    case NationalCheck::Estonian:
        return SetEstonian(bban);
    case NationalCheck::Croatian:
        return SetCroatian(bban);
    case NationalCheck::CzechSlovak:
        return SetCzechSlovak(bban);
    case NationalCheck::Polish:
        return SetPolish(bban);
    case NationalCheck::Hungarian:
        return SetHungarian(bban);
    case NationalCheck::Albanian:
        return SetAlbanian(bban);
    case NationalCheck::Icelandic:
        return SetIcelandic(bban);
    }
    return false;
}

bool NationalCheckApplies(NationalCheck check, std::string_view bban) noexcept {
    // North Macedonia's format lets its account hold letters, which MOD 97-10 does not weigh.
    return check != NationalCheck::Mod97_10 || AllDigits(bban);
}

NationalCheckPlaces NationalCheckPositions(NationalCheck check, std::size_t bbanLength) noexcept {
    const auto last = [&](std::uint8_t count) {
        return count == 2 ? NationalCheckPlaces{2,
                                                {static_cast<std::uint8_t>(bbanLength - 2),
                                                 static_cast<std::uint8_t>(bbanLength - 1)}}
                          : NationalCheckPlaces{1, {static_cast<std::uint8_t>(bbanLength - 1), 0}};
    };
    switch (check) {
    case NationalCheck::None:
        return {};
    case NationalCheck::RibKey:
    case NationalCheck::Belgian:
    case NationalCheck::Mod97_10:
        return last(2);
    case NationalCheck::Spanish:
        return {2, {8, 9}};
    case NationalCheck::Italian:
        return {1, {0, 0}};
    case NationalCheck::Norwegian:
    case NationalCheck::Finnish:
    case NationalCheck::Estonian:
        return last(1);
    case NationalCheck::Croatian:
        return {2, {6, 16}};
    case NationalCheck::CzechSlovak:
        return {2, {9, 19}};
    case NationalCheck::Polish:
    case NationalCheck::Albanian:
        return {1, {7, 0}};
    case NationalCheck::Hungarian:
        return {2, {7, 23}};
    case NationalCheck::Icelandic:
        return {1, {20, 0}};
    }
    return {};
}

bool NationalCheckStandsApart(NationalCheck check) noexcept {
    switch (check) {
    case NationalCheck::RibKey:
    case NationalCheck::Belgian:
    case NationalCheck::Spanish:
    case NationalCheck::Italian:
    case NationalCheck::Mod97_10:
    case NationalCheck::Albanian:
        return true;
    default:
        return false;
    }
}

bool NationalCheckCoversAll(NationalCheck check) noexcept {
    switch (check) {
    case NationalCheck::None:
    case NationalCheck::Estonian:    // not the bank code
    case NationalCheck::CzechSlovak: // not the bank code
    case NationalCheck::Polish:      // the bank and branch code alone
    case NationalCheck::Albanian:    // the same
    case NationalCheck::Icelandic:   // the holder's number alone
        return false;
    default:
        return true;
    }
}

std::string_view NationalCheckName(NationalCheck check, Language language) noexcept {
    const bool english = language == Language::English;
    switch (check) {
    case NationalCheck::RibKey:
        return english ? "its RIB key" : "sa clé RIB";
    case NationalCheck::Italian:
        return english ? "its CIN letter" : "sa lettre CIN";
    case NationalCheck::None:
        return "";
    default:
        return english ? "its national check digits" : "ses chiffres de contrôle nationaux";
    }
}

} // namespace accounts
