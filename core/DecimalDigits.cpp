#include "DecimalDigits.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace rib_detail {

namespace {

using Wide = unsigned __int128;

// A whole number in 32-bit limbs, least significant first. The widest one needed is an
// extended significand times the power of 5 that brings the digits of the smallest subnormal
// before the point: about 11 600 bits.
class Big {
public:
    Big() = default;
    explicit Big(std::uint64_t value) noexcept {
        limbs_[0] = static_cast<std::uint32_t>(value);
        limbs_[1] = static_cast<std::uint32_t>(value >> 32);
        size_ = 2;
        Trim();
    }

    void Multiply(std::uint64_t factor) noexcept {
        Wide carry = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const Wide product = Wide{limbs_[i]} * factor + carry;
            limbs_[i] = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        for (; carry != 0; carry >>= 32) {
            limbs_[size_++] = static_cast<std::uint32_t>(carry);
        }
    }

    void ShiftLeft(int bits) noexcept {
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = bits % 32;
        if (IsZero()) {
            return;
        }
        limbs_[size_] = 0;
        if (part != 0) {
            for (std::size_t i = size_; i > 0; --i) {
                limbs_[i] = (limbs_[i] << part) | (limbs_[i - 1] >> (32 - part));
            }
            limbs_[0] <<= part;
            ++size_;
        }
        for (std::size_t i = size_; i > 0; --i) {
            limbs_[i - 1 + whole] = limbs_[i - 1];
        }
        for (std::size_t i = 0; i < whole; ++i) {
            limbs_[i] = 0;
        }
        size_ += whole;
        Trim();
    }

    // this -= other, where other <= this.
    void Subtract(const Big& other) noexcept {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const std::int64_t difference = std::int64_t{limbs_[i]} - other.Limb(i) - borrow;
            limbs_[i] = static_cast<std::uint32_t>(difference);
            borrow = difference < 0 ? 1 : 0;
        }
        Trim();
    }

    [[nodiscard]] int Compare(const Big& other) const noexcept {
        if (size_ != other.size_) {
            return size_ < other.size_ ? -1 : 1;
        }
        for (std::size_t i = size_; i > 0; --i) {
            if (limbs_[i - 1] != other.limbs_[i - 1]) {
                return limbs_[i - 1] < other.limbs_[i - 1] ? -1 : 1;
            }
        }
        return 0;
    }

    [[nodiscard]] bool IsZero() const noexcept { return size_ == 0; }

    [[nodiscard]] int BitLength() const noexcept {
        return size_ == 0 ? 0
                          : static_cast<int>(32 * (size_ - 1) + std::bit_width(limbs_[size_ - 1]));
    }

    // The 128 bits from bit `shift` up.
    [[nodiscard]] Wide Bits(int shift) const noexcept {
        const auto first = static_cast<std::size_t>(shift / 32);
        const int offset = shift % 32;
        Wide bits = 0;
        for (int i = 0; i < 5; ++i) {
            const int place = 32 * i - offset; // where this limb's lowest bit lands
            const Wide limb = Limb(first + static_cast<std::size_t>(i));
            if (place < 0) {
                bits |= limb >> -place;
            } else if (place < 128) {
                bits |= limb << place;
            }
        }
        return bits;
    }

private:
    static constexpr std::size_t Capacity = 384;

    [[nodiscard]] std::uint32_t Limb(std::size_t i) const noexcept {
        return i < size_ ? limbs_[i] : 0;
    }

    void Trim() noexcept {
        while (size_ > 0 && limbs_[size_ - 1] == 0) {
            --size_;
        }
    }

    std::array<std::uint32_t, Capacity> limbs_{};
    std::size_t size_ = 0;
};

constexpr std::uint64_t PowerOfFive27 = 7450580596923828125; // 5^27, the largest in 64 bits
constexpr int TableStep = 256;

void MultiplyByPowerOfFive(Big& number, int n) noexcept {
    for (; n >= 27; n -= 27) {
        number.Multiply(PowerOfFive27);
    }
    std::uint64_t rest = 1;
    for (; n > 0; --n) {
        rest *= 5;
    }
    number.Multiply(rest);
}

// 5^n, from a table of 5^(256 j) made once: the far ends of the format need 5^4968.
Big PowerOfFive(int n) noexcept {
    static const auto table = [] {
        std::array<Big, 20> powers{};
        powers[0] = Big(1);
        for (std::size_t j = 1; j < powers.size(); ++j) {
            powers[j] = powers[j - 1];
            MultiplyByPowerOfFive(powers[j], TableStep);
        }
        return powers;
    }();
    Big power = table[static_cast<std::size_t>(n / TableStep)];
    MultiplyByPowerOfFive(power, n % TableStep);
    return power;
}

// numerator / denominator, whose quotient is known to fit in 64 bits; `numerator` is left
// holding the remainder. The quotient is first estimated from the top bits, from below by at
// most a few units, then made exact.
std::uint64_t Divide(Big& numerator, const Big& denominator) noexcept {
    const int shift = std::max(denominator.BitLength() - 64, 0);
    const auto top = static_cast<std::uint64_t>(denominator.Bits(shift));
    const Wide numeratorTop = numerator.Bits(shift);
    auto quotient = static_cast<std::uint64_t>(shift == 0 ? numeratorTop / top
                                                         : numeratorTop / (Wide{top} + 1));
    Big product = denominator;
    product.Multiply(quotient);
    numerator.Subtract(product);
    while (numerator.Compare(denominator) >= 0) {
        numerator.Subtract(denominator);
        ++quotient;
    }
    return quotient;
}

constexpr std::uint64_t TenToThe18 = 1000000000000000000;

} // namespace

void FirstDigits(Extended value, EighteenDigits& digits, int& point) {
    const std::uint64_t significand = value.Significand();
    const int exponent = value.Exponent();
    // floor(log10 of the value's leading power of two): the value has k0 + 1 or k0 + 2 digits
    // before the point. The constant is log10(2) × 2^32, close enough for every exponent of
    // the format.
    const int leadingPower = static_cast<int>(std::bit_width(significand)) - 1 + exponent;
    const auto k0 = static_cast<int>((std::int64_t{leadingPower} * 1292913986) >> 32);

    // quotient = floor(value / 10^scale), 18 or 19 digits long.
    const int scale = k0 - 17;
    const int twos = exponent - scale; // value / 10^scale = significand × 2^twos × 5^-scale
    Big numerator(significand);
    Big denominator(1);
    if (scale < 0) {
        numerator = PowerOfFive(-scale);
        numerator.Multiply(significand);
    } else {
        denominator = PowerOfFive(scale);
    }
    if (twos >= 0) {
        numerator.ShiftLeft(twos);
    } else {
        denominator.ShiftLeft(-twos);
    }
    std::uint64_t quotient = Divide(numerator, denominator);

    // Round to 18 digits, to nearest, ties to even; `numerator` holds what the quotient left.
    bool up = false;
    point = k0 + 1;
    if (quotient >= TenToThe18) {
        const std::uint64_t dropped = quotient % 10;
        quotient /= 10;
        ++point;
        up = dropped > 5 || (dropped == 5 && (!numerator.IsZero() || quotient % 2 == 1));
    } else {
        numerator.ShiftLeft(1);
        const int half = numerator.Compare(denominator);
        up = half > 0 || (half == 0 && quotient % 2 == 1);
    }
    if (up && ++quotient == TenToThe18) {
        quotient /= 10;
        ++point;
    }
    std::to_chars(digits.data(), digits.data() + digits.size(), quotient);
}

} // namespace rib_detail
