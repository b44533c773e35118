#include "Extended.h"

#include <bit>
#include <utility>

namespace {

using Wide = unsigned __int128;

int BitLength(Wide value) noexcept {
    const auto high = static_cast<std::uint64_t>(value >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(value));
}

// The bits of `value` below bit `count` (count at most 128).
Wide LowBits(Wide value, int count) noexcept {
    return count >= 128 ? value : value & ((Wide{1} << count) - 1);
}

// numerator / divisor and its remainder, where the quotient fits 64 bits: the numerator's
// high half is below the divisor. One instruction on x86-64, a library call elsewhere.
std::uint64_t DivideFitting(Wide numerator, std::uint64_t divisor,
                            std::uint64_t& remainder) noexcept {
#if defined(__x86_64__)
    std::uint64_t quotient = 0;
    asm("divq %[divisor]"
        : "=a"(quotient), "=d"(remainder)
        : [divisor] "rm"(divisor), "a"(static_cast<std::uint64_t>(numerator)),
          "d"(static_cast<std::uint64_t>(numerator >> 64)));
    return quotient;
#else
    remainder = static_cast<std::uint64_t>(numerator % divisor);
    return static_cast<std::uint64_t>(numerator / divisor);
#endif
}

} // namespace

Extended Extended::Round(bool negative, Wide mantissa, int exponent, bool sticky) noexcept {
    if (mantissa == 0) {
        return {negative, 0, 0};
    }
    // Keep 64 bits, or fewer where the exponent would fall below the format's (subnormals).
    int shift = BitLength(mantissa) - 64;
    if (exponent + shift < MinExponent) {
        shift = MinExponent - exponent;
    }
    std::uint64_t kept = 0;
    if (shift <= 0) {
        kept = static_cast<std::uint64_t>(mantissa << -shift); // exact
    } else if (shift <= 128) {
        kept = shift == 128 ? 0 : static_cast<std::uint64_t>(mantissa >> shift);
        const Wide rest = LowBits(mantissa, shift);
        const Wide half = Wide{1} << (shift - 1);
        // Below half, above half, or exactly half (then to even); the sticky sliver only
        // ever lies strictly between two whole units of the rest.
        if (rest > half || (rest == half && (sticky || (kept & 1) != 0))) {
            ++kept;
            if (kept == 0) { // carried out of 64 bits
                kept = std::uint64_t{1} << 63;
                ++exponent;
            }
        }
    } // else far below half of the smallest subnormal: zero
    exponent += shift;
    if (kept == 0) {
        return {negative, 0, 0};
    }
    if (exponent > MaxExponent) {
        return {negative, 0, 0, true};
    }
    return {negative, kept, exponent};
}

Extended Extended::FromWhole(std::uint64_t whole) noexcept {
    return Round(false, whole, 0, false);
}

Extended Extended::FromParts(bool negative, std::uint64_t significand, int exponent) noexcept {
    return Round(negative, significand, exponent, false);
}

Extended Extended::operator-() const noexcept {
    Extended negated = *this;
    negated.negative_ = !negative_;
    return negated;
}

Extended operator+(Extended a, Extended b) noexcept {
    if (a.significand_ == 0 && b.significand_ == 0) {
        // -0 + -0 is -0; any other sum of zeros is +0.
        return {a.negative_ && b.negative_, 0, 0};
    }
    if (b.significand_ == 0) {
        return a;
    }
    if (a.significand_ == 0) {
        return b;
    }
    // The larger magnitude first: with the integer bit set, or the exponent at its least,
    // exponent then significand order the magnitudes.
    if (a.exponent_ < b.exponent_ ||
        (a.exponent_ == b.exponent_ && a.significand_ < b.significand_)) {
        std::swap(a, b);
    }
    // 62 guard bits below the larger significand; what the smaller loses below them is
    // kept as a sticky sliver.
    constexpr int guard = 62;
    const Wide large = Wide{a.significand_} << guard;
    const int distance = a.exponent_ - b.exponent_;
    Wide small = 0;
    bool sticky = false;
    if (distance < 128) {
        const Wide aligned = Wide{b.significand_} << guard;
        small = aligned >> distance;
        sticky = LowBits(aligned, distance) != 0;
    } else {
        sticky = true;
    }
    const int exponent = a.exponent_ - guard;
    if (a.negative_ == b.negative_) {
        return Extended::Round(a.negative_, large + small, exponent, sticky);
    }
    Wide difference = large - small;
    if (sticky) {
        --difference; // the true difference lies strictly between this and one more
    }
    if (difference == 0 && !sticky) {
        return {}; // exact cancellation gives +0
    }
    return Extended::Round(a.negative_, difference, exponent, sticky);
}

Extended operator-(Extended a, Extended b) noexcept {
    return a + -b;
}

Extended operator*(Extended a, Extended b) noexcept {
    return Extended::Round(a.negative_ != b.negative_, Wide{a.significand_} * b.significand_,
                           a.exponent_ + b.exponent_, false);
}

Extended operator/(Extended a, Extended b) noexcept {
    const bool negative = a.negative_ != b.negative_;
    if (a.significand_ == 0) {
        return {negative, 0, 0};
    }
    // Both significands with their top bit set, so that the quotient lies in (1/2, 2).
    const int shiftA = std::countl_zero(a.significand_);
    const int shiftB = std::countl_zero(b.significand_);
    const std::uint64_t dividend = a.significand_ << shiftA;
    const std::uint64_t divisor = b.significand_ << shiftB;
    // The quotient's whole bit, then 64 bits and 64 more by long division; the rest is
    // sticky.
    const bool whole = dividend >= divisor;
    std::uint64_t remainder = whole ? dividend - divisor : dividend;
    const std::uint64_t first = DivideFitting(Wide{remainder} << 64, divisor, remainder);
    const std::uint64_t second = DivideFitting(Wide{remainder} << 64, divisor, remainder);
    const bool sticky = (second & 3) != 0 || remainder != 0;
    const Wide quotient = (Wide{whole} << 126) | (Wide{first} << 62) | (second >> 2);
    const int exponent = (a.exponent_ - shiftA) - (b.exponent_ - shiftB) - 64 - 62;
    return Extended::Round(negative, quotient, exponent, sticky);
}

Extended Extended::Trunc() const noexcept {
    if (exponent_ >= 0 || infinite_) {
        return *this;
    }
    if (exponent_ <= -64) {
        return {negative_, 0, 0};
    }
    const std::uint64_t whole = significand_ & ~((std::uint64_t{1} << -exponent_) - 1);
    return whole == 0 ? Extended{negative_, 0, 0} : Extended{negative_, whole, exponent_};
}
