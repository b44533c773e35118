#pragma once

#include <compare>
#include <cstdint>

/// A number in the 80-bit extended format (a 64-bit significand with its integer bit, a
/// 15-bit exponent and a sign), computed in integer arithmetic: every operation rounds to
/// nearest, ties to even, exactly as the x87 hardware does, on every processor.
class Extended {
public:
    /// The exponent of the significand's last bit: that of the smallest subnormal, and of
    /// the largest finite value.
    static constexpr int MinExponent = -16382 - 63;
    static constexpr int MaxExponent = 16383 - 63;

    /// Positive zero.
    constexpr Extended() = default;

    /// A whole number, exactly.
    [[nodiscard]] static Extended FromWhole(std::uint64_t whole) noexcept;
    /// ± significand × 2^exponent, rounded to the format (exact when it fits).
    [[nodiscard]] static Extended FromParts(bool negative, std::uint64_t significand,
                                            int exponent) noexcept;

    [[nodiscard]] Extended operator-() const noexcept;
    friend Extended operator+(Extended a, Extended b) noexcept;
    friend Extended operator-(Extended a, Extended b) noexcept;
    friend Extended operator*(Extended a, Extended b) noexcept;
    /// b must not be zero.
    friend Extended operator/(Extended a, Extended b) noexcept;
    /// The integral part, truncated toward zero (exact).
    [[nodiscard]] Extended Trunc() const noexcept;

    /// Zero of either sign.
    [[nodiscard]] bool IsZero() const noexcept { return significand_ == 0 && !infinite_; }
    [[nodiscard]] bool IsNegative() const noexcept { return negative_; }
    /// Only a result too large for the format is infinite.
    [[nodiscard]] bool IsInfinite() const noexcept { return infinite_; }

    /// The value is ± Significand() × 2^Exponent(): the integer bit (bit 63) is set, except
    /// in zero and in the subnormals, whose exponent is MinExponent.
    [[nodiscard]] std::uint64_t Significand() const noexcept { return significand_; }
    [[nodiscard]] int Exponent() const noexcept { return exponent_; }

    /// The same number, bit for bit, sign of zero included.
    friend bool operator==(const Extended&, const Extended&) = default;

private:
    constexpr Extended(bool negative, std::uint64_t significand, int exponent,
                       bool infinite = false) noexcept
        : significand_(significand), exponent_(exponent), negative_(negative), infinite_(infinite) {
    }

    /// ± (mantissa + a sliver when `sticky`) × 2^exponent, rounded to the format.
    static Extended Round(bool negative, unsigned __int128 mantissa, int exponent,
                          bool sticky) noexcept;

    std::uint64_t significand_ = 0;
    int exponent_ = 0;
    bool negative_ = false;
    bool infinite_ = false;
};
