#pragma once

#include <cstdint>
#include <string>
#include <string_view>

/// The RIB key as banks publish it, 97 − ((89 × bank + 15 × branch + 3 × account) mod 97),
/// written independently of the program's own code. Empty for anything but 21 ASCII digits
/// and letters.
inline std::string TextbookKey(std::string_view account) {
    constexpr std::string_view lettersByDigit[] = {"AJ",  "BKS", "CLT", "DMU", "ENV",
                                                   "FOW", "GPX", "HQY", "IRZ"};
    const auto digitOf = [&](char c) -> int {
        if (c >= '0' && c <= '9') {
            return c - '0';
        }
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
        for (int d = 1; d <= 9; ++d) {
            if (lettersByDigit[d - 1].find(c) != std::string_view::npos) {
                return d;
            }
        }
        return -1;
    };
    if (account.size() != 21) {
        return {};
    }
    std::uint64_t parts[3] = {0, 0, 0};
    for (std::size_t i = 0; i < 21; ++i) {
        const int d = digitOf(account[i]);
        if (d < 0) {
            return {};
        }
        auto& part = parts[i < 5 ? 0 : i < 10 ? 1 : 2];
        part = part * 10 + static_cast<std::uint64_t>(d);
    }
    const std::uint64_t key = 97 - (89 * parts[0] + 15 * parts[1] + 3 * parts[2]) % 97;
    return {static_cast<char>('0' + key / 10), static_cast<char>('0' + key % 10)};
}
