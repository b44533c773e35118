#pragma once

#include <cstddef>

/// Where the groups of an account text stand, in characters: bank code, branch code, account
/// number, then, in a whole RIB, the two-digit key.

inline constexpr std::size_t BankLength = 5;
inline constexpr std::size_t BranchLength = 5;
inline constexpr std::size_t AccountNumberLength = 11;
inline constexpr std::size_t RibKeyLength = 2;

inline constexpr std::size_t BranchStart = BankLength;
inline constexpr std::size_t AccountNumberStart = BranchStart + BranchLength;
/// The account text that the key is computed from: 21 characters.
inline constexpr std::size_t AccountLength = AccountNumberStart + AccountNumberLength;
/// A whole RIB, key included: 23 characters.
inline constexpr std::size_t RibLength = AccountLength + RibKeyLength;
