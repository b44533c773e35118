// The extended format in software, proven against the x87 hardware where there is one, and
// checked on its own everywhere else.
#include "Extended.h"
#include "NumberText.h"
#include "UPasswordDecoding.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

std::string Describe(Extended x) {
    if (x.IsInfinite()) {
        return x.IsNegative() ? "-inf" : "inf";
    }
    return std::string(x.IsNegative() ? "-" : "+") + std::to_string(x.Significand()) + "p" +
           std::to_string(x.Exponent());
}

TEST(Extended, WholeNumbersAreExactAndNormalised) {
    EXPECT_TRUE(Extended::FromWhole(0).IsZero());
    EXPECT_FALSE(Extended::FromWhole(0).IsNegative());
    const Extended one = Extended::FromWhole(1);
    EXPECT_EQ(one.Significand(), std::uint64_t{1} << 63);
    EXPECT_EQ(one.Exponent(), -63);
    const Extended largest = Extended::FromWhole(std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(largest.Significand(), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(largest.Exponent(), 0);
}

// Cases whose rounding can be told by hand: halfway cases go to the even neighbour, a sliver
// beyond halfway goes up, and the format's ends give subnormals and infinity.
TEST(Extended, RoundsToNearestEven) {
    const Extended one = Extended::FromWhole(1);
    const Extended ulpHalf = Extended::FromParts(false, 1, -64);  // half a unit of 1's last bit
    EXPECT_TRUE(one + ulpHalf == one) << Describe(one + ulpHalf); // tie: stays even
    const Extended next = Extended::FromParts(false, (std::uint64_t{1} << 63) + 1, -63);
    EXPECT_TRUE(next + ulpHalf == Extended::FromParts(false, (std::uint64_t{1} << 63) + 2, -63));
    const Extended sliver = Extended::FromParts(false, 1, -120);
    EXPECT_TRUE(one + ulpHalf + sliver == one);                    // two roundings, the first a tie
    EXPECT_TRUE(one + (ulpHalf + sliver) == next);                 // one rounding, past halfway
    EXPECT_TRUE(one - Extended::FromParts(false, 1, -200) == one); // far below half
    // Below 1 the last bit is worth half as much: 1 − 2^-65 is halfway, and goes to 1.
    const Extended belowOne = Extended::FromParts(false, ~std::uint64_t{0}, -64);
    EXPECT_TRUE(one - Extended::FromParts(false, 1, -65) == one);
    EXPECT_TRUE(one - (Extended::FromParts(false, 1, -65) + sliver) == belowOne);
    EXPECT_TRUE(one - one == Extended::FromWhole(0));
    EXPECT_FALSE((one - one).IsNegative()); // exact cancellation gives +0
    EXPECT_TRUE((-Extended::FromWhole(0) + -Extended::FromWhole(0)).IsNegative());

    const Extended smallest = Extended::FromParts(false, 1, Extended::MinExponent);
    EXPECT_EQ(smallest.Significand(), 1u);
    EXPECT_TRUE((smallest / Extended::FromWhole(2)).IsZero()); // halfway: to even, zero
    EXPECT_TRUE(smallest * Extended::FromWhole(3) / Extended::FromWhole(2) ==
                Extended::FromParts(false, 2, Extended::MinExponent)); // 1.5: to even, 2
    const Extended largest = Extended::FromParts(false, ~std::uint64_t{0}, Extended::MaxExponent);
    EXPECT_FALSE(largest.IsInfinite());
    EXPECT_TRUE((largest * Extended::FromWhole(2)).IsInfinite());
    EXPECT_TRUE(Extended::FromParts(true, 3, -1).Trunc() == -Extended::FromWhole(1));
    EXPECT_TRUE(Extended::FromParts(true, 1, -1).Trunc().IsZero());
    EXPECT_TRUE(Extended::FromParts(true, 1, -1).Trunc().IsNegative());
}

// Operands of every kind with their correctly rounded results, as the x87 gave them: the
// rounding of each operation is checked on every processor, not only beside an x87.
struct Bits {
    int kind; // 0 positive, 1 negative, 2 positive infinity, 3 negative infinity
    std::uint64_t significand;
    int exponent;
};

struct OperationCase {
    char operation;
    Bits a, b, result;
};

const OperationCase operationCases[] = {
#include "ExtendedOperations.inc"
#include "ExtendedSubtractions.inc"
};

Extended FromBits(Bits bits) {
    if (bits.kind >= 2) {
        const Extended infinity =
            Extended::FromParts(false, ~std::uint64_t{0}, Extended::MaxExponent) *
            Extended::FromWhole(2);
        return bits.kind == 3 ? -infinity : infinity;
    }
    return Extended::FromParts(bits.kind == 1, bits.significand, bits.exponent);
}

TEST(Extended, EveryOperationRoundsAsTheHardwareDid) {
    ASSERT_GT(std::size(operationCases), 4900u);
    for (const OperationCase& c : operationCases) {
        const Extended a = FromBits(c.a);
        const Extended b = FromBits(c.b);
        Extended result;
        switch (c.operation) {
        case '+':
            result = a + b;
            break;
        case '-':
            result = a - b;
            break;
        case '*':
            result = a * b;
            break;
        case '/':
            result = a / b;
            break;
        default:
            result = a.Trunc();
            break;
        }
        ASSERT_EQ(Describe(result), Describe(FromBits(c.result)))
            << "'" << c.operation << "' of " << Describe(a) << " and " << Describe(b);
    }
}

#if defined(__x86_64__) || defined(__i386__)

// The bits of an x87 value, read as the hardware holds them.
Extended FromX87(long double x) {
    std::uint64_t significand = 0;
    std::uint16_t signAndExponent = 0;
    std::memcpy(&significand, &x, sizeof significand);
    std::memcpy(&signAndExponent, reinterpret_cast<const unsigned char*>(&x) + 8,
                sizeof signAndExponent);
    const bool negative = (signAndExponent & 0x8000) != 0;
    const int biased = signAndExponent & 0x7FFF;
    if (biased == 0x7FFF) {
        return negative ? -(Extended::FromParts(false, ~std::uint64_t{0}, Extended::MaxExponent) *
                            Extended::FromWhole(2))
                        : Extended::FromParts(false, ~std::uint64_t{0}, Extended::MaxExponent) *
                              Extended::FromWhole(2);
    }
    const Extended magnitude = Extended::FromParts(
        false, significand, biased == 0 ? Extended::MinExponent : biased - 16383 - 63);
    return negative ? -magnitude : magnitude;
}

long double ToX87(Extended x) {
    if (x.IsInfinite()) {
        return x.IsNegative() ? -HUGE_VALL : HUGE_VALL;
    }
    const long double magnitude =
        std::ldexp(static_cast<long double>(x.Significand()), x.Exponent());
    return x.IsNegative() ? -magnitude : magnitude;
}

// Operands of every kind the arithmetic meets: ordinary, tiny and subnormal, huge, near
// powers of two, with short significands (whose sums and quotients land on ties), and the
// values of the key computation.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    long double Next() {
        std::uint64_t significand = random_() | (std::uint64_t{1} << 63);
        int exponent = 0;
        switch (random_() % 8) {
        case 0: // ordinary
            exponent = static_cast<int>(random_() % 200) - 163;
            break;
        case 1: // tiny, down into the subnormals
            exponent = Extended::MinExponent + static_cast<int>(random_() % 140);
            break;
        case 2: // huge, up to the largest
            exponent = Extended::MaxExponent - static_cast<int>(random_() % 140);
            break;
        case 3: { // near a power of two
            const std::uint64_t offsets[] = {0, 1, 2, ~std::uint64_t{0} >> 1,
                                             (~std::uint64_t{0} >> 1) - 1};
            significand = (std::uint64_t{1} << 63) + offsets[random_() % 5];
            exponent = static_cast<int>(random_() % 200) - 163;
            break;
        }
        case 4: // a short significand, so that results fall exactly halfway
            significand = (random_() | 1) << (random_() % 64);
            exponent = static_cast<int>(random_() % 140) - 100;
            break;
        case 5: // subnormal
            significand >>= 1 + random_() % 63;
            exponent = Extended::MinExponent;
            break;
        case 6: // whole numbers and short fractions, as groups of an account read
            significand = random_() % 100000000000;
            exponent = -static_cast<int>(random_() % 4);
            break;
        default: // anywhere
            exponent =
                Extended::MinExponent +
                static_cast<int>(random_() % (Extended::MaxExponent - Extended::MinExponent));
            break;
        }
        const long double magnitude = std::ldexp(static_cast<long double>(significand), exponent);
        return random_() % 2 == 0 ? magnitude : -magnitude;
    }

private:
    std::mt19937_64 random_;
};

void ExpectSame(long double hardware, Extended software, const char* what, long double a,
                long double b) {
    const bool same = std::isinf(hardware)
                          ? software.IsInfinite() && std::signbit(hardware) == software.IsNegative()
                          : !software.IsInfinite() && ToX87(software) == hardware &&
                                std::signbit(hardware) == software.IsNegative();
    ASSERT_TRUE(same) << what << " of " << Describe(FromX87(a)) << " and " << Describe(FromX87(b))
                      << ": hardware " << Describe(FromX87(hardware)) << ", software "
                      << Describe(software);
}

TEST(ExtendedOnX87, EveryOperationAgreesWithTheHardware) {
    ASSERT_EQ(std::numeric_limits<long double>::digits, 64) << "long double is not the x87 format";
    Operands operands(20261216);
    for (int n = 0; n < 400000; ++n) {
        const long double a = operands.Next();
        long double b = operands.Next();
        const Extended x = FromX87(a);
        const Extended y = FromX87(b);
        ASSERT_EQ(ToX87(x), a); // the operands themselves go across exactly
        ExpectSame(a + b, x + y, "sum", a, b);
        ExpectSame(a - b, x - y, "difference", a, b);
        ExpectSame(a * b, x * y, "product", a, b);
        if (b != 0) {
            ExpectSame(a / b, x / y, "quotient", a, b);
        }
        ExpectSame(std::trunc(a), x.Trunc(), "truncation", a, a);
        ExpectSame(-a, -x, "negation", a, a);
        ASSERT_EQ(a == 0, x.IsZero());
    }
}

// The key computation as the hardware does it, step for step, to set beside the software's.
std::string HardwareKey(const std::string& account, char separator) {
    long double groups[3] = {};
    const std::size_t starts[] = {0, 5, 10, 21};
    for (int g = 0; g < 3; ++g) {
        std::string text;
        for (std::size_t i = starts[g]; i < starts[g + 1]; ++i) {
            text += DecodeLetter(account[i]);
        }
        Extended value;
        if (!rib_detail::ReadNumber(text, separator, value)) {
            return "no number";
        }
        groups[g] = ToX87(value);
    }
    const auto mod97 = [](long double x) { return x - std::trunc(x / 97.0L) * 97.0L; };
    const long double t1 = mod97(groups[0] * 8.0L);
    const long double t2 = 97.0L - mod97(groups[1] * 15.0L);
    const long double t3 = 97.0L - mod97(groups[2] * 3.0L);
    long double r = mod97((t1 + t2) + t3);
    if (r == 0) {
        r = 97;
    }
    std::string key = rib_detail::WriteNumber(FromX87(r), separator);
    return key.size() == 1 ? "0" + key : key;
}

// A group as people type odd accounts: spaces at the ends, a sign, digits, the separator.
std::string OddGroup(std::mt19937_64& random, std::size_t length) {
    std::string body;
    if (random() % 3 == 0) {
        body += random() % 2 == 0 ? '-' : '+';
    }
    const std::size_t digits = random() % (length + 1 - body.size());
    for (std::size_t i = 0; i < digits; ++i) {
        body += static_cast<char>('0' + random() % 10);
    }
    if (body.size() < length && random() % 2 == 0) {
        body.insert(body.size() - random() % (digits + 1), 1, ',');
    }
    if (body.find_first_of("0123456789,") == std::string::npos) {
        body += '5';
    }
    body.resize(std::min(body.size(), length));
    const std::size_t spaces = length - body.size();
    const std::size_t leading = random() % (spaces + 1);
    return std::string(leading, ' ') + body + std::string(spaces - leading, ' ');
}

TEST(ExtendedOnX87, OddAccountsGiveTheHardwaresKey) {
    std::mt19937_64 random(97);
    int compared = 0;
    for (int n = 0; n < 100000; ++n) {
        const std::string account =
            OddGroup(random, 5) + OddGroup(random, 5) + OddGroup(random, 11);
        ASSERT_EQ(account.size(), 21u);
        const std::string expected = HardwareKey(account, ',');
        if (expected == "no number") {
            continue;
        }
        ASSERT_EQ(rib_detail::ComputeRibKeyExtended(account, ','), expected)
            << '"' << account << '"';
        ++compared;
    }
    EXPECT_GT(compared, 50000);
}

#endif

} // namespace
