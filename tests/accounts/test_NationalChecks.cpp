// Each national rule on several worked examples and on the remainders where rules go wrong;
// every changed digit caught where the rule promises it.
#include "Iban.h"
#include "IbanRegistry.h"
#include "NationalChecks.h"
#include "NationalExamples.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using national_examples::CheckPositions;
using national_examples::Other;
using national_examples::Rules;

const accounts::IbanCountry& CountryOf(std::string_view iban) {
    const accounts::IbanCountry* country = accounts::FindIbanCountry(iban.substr(0, 2));
    EXPECT_NE(country, nullptr) << iban;
    return *country;
}

// Each example's check characters, made wrong, are set right again by its country's rule.
TEST(NationalChecks, SetRightOnEveryWorkedExample) {
    for (const auto& rule : Rules()) {
        SCOPED_TRACE(std::string(rule.name));
        for (const auto& example : rule.examples) {
            SCOPED_TRACE(std::string(example.iban) + " (" + std::string(example.why) + ")");
            const accounts::IbanCountry& country = CountryOf(example.iban);
            ASSERT_NE(country.check, accounts::NationalCheck::None);
            ASSERT_TRUE(IbanCheckDigitsHold(example.iban));
            const std::string right(example.iban.substr(4));
            ASSERT_EQ(right.size(), country.bbanLength);

            std::string unchanged = right;
            EXPECT_TRUE(accounts::SetNationalCheck(country.check, unchanged));
            EXPECT_EQ(unchanged, right);
            for (const std::size_t position : CheckPositions(rule, right.size())) {
                std::string wrong = right;
                wrong[position] = Other(wrong[position]);
                EXPECT_TRUE(accounts::SetNationalCheck(country.check, wrong));
                EXPECT_EQ(wrong, right) << "position " << position;
            }
        }
    }
}

// Where each rule writes its check characters, as building an IBAN from its parts takes
// them out and puts them back.
TEST(NationalChecks, PositionsAsEachRuleWritesThem) {
    for (const auto& rule : Rules()) {
        SCOPED_TRACE(std::string(rule.name));
        for (const auto& example : rule.examples) {
            SCOPED_TRACE(std::string(example.iban));
            const accounts::IbanCountry& country = CountryOf(example.iban);
            const auto places = accounts::NationalCheckPositions(country.check, country.bbanLength);
            const std::vector<std::size_t> positions(places.at, places.at + places.count);
            EXPECT_EQ(positions, CheckPositions(rule, country.bbanLength));
        }
    }
}

// Some remainders leave no check character at all: such an account is never given one.
TEST(NationalChecks, NoCharacterWhereTheRemainderAllowsNone) {
    for (const std::string_view iban : national_examples::Uncheckable) {
        SCOPED_TRACE(std::string(iban));
        ASSERT_TRUE(IbanCheckDigitsHold(iban));
        const accounts::IbanCountry& country = CountryOf(iban);
        std::string bban(iban.substr(4));
        EXPECT_FALSE(accounts::SetNationalCheck(country.check, bban));
    }
}

// One digit changed anywhere the check characters cover, to each other digit, is caught.
TEST(NationalChecks, EveryChangedDigitCaught) {
    for (const auto& rule : Rules()) {
        if (!rule.catchesEveryChangedDigit) {
            continue;
        }
        SCOPED_TRACE(std::string(rule.name));
        for (const auto& example : rule.examples) {
            SCOPED_TRACE(std::string(example.iban));
            const accounts::IbanCountry& country = CountryOf(example.iban);
            const std::string right(example.iban.substr(4));
            auto covered = rule.covered;
            if (covered.empty()) {
                covered = {{0, right.size() - 2}};
            }
            for (const auto& [first, last] : covered) {
                for (std::size_t i = first; i < last; ++i) {
                    for (char digit = '0'; digit <= '9'; ++digit) {
                        if (digit == right[i] || right[i] < '0' || right[i] > '9') {
                            continue;
                        }
                        std::string changed = right;
                        changed[i] = digit;
                        std::string set = changed;
                        const bool settable = accounts::SetNationalCheck(country.check, set);
                        EXPECT_FALSE(settable && set == changed)
                            << "position " << i << " : " << changed;
                    }
                }
            }
        }
    }
}

// Outside what the check characters cover, a changed digit changes nothing of them: the
// rule reads no more than its own part of the account.
TEST(NationalChecks, ReadOnlyWhatTheyCover) {
    for (const auto& rule : Rules()) {
        if (rule.covered.empty()) {
            continue; // the whole BBAN
        }
        SCOPED_TRACE(std::string(rule.name));
        for (const auto& example : rule.examples) {
            SCOPED_TRACE(std::string(example.iban));
            const accounts::IbanCountry& country = CountryOf(example.iban);
            const std::string right(example.iban.substr(4));
            const auto checks = CheckPositions(rule, right.size());
            for (std::size_t i = 0; i < right.size(); ++i) {
                bool inside = std::find(checks.begin(), checks.end(), i) != checks.end();
                for (const auto& [first, last] : rule.covered) {
                    inside = inside || (i >= first && i < last);
                }
                if (inside || right[i] < '0' || right[i] > '9') {
                    continue;
                }
                std::string changed = right;
                changed[i] = Other(changed[i]);
                std::string set = changed;
                EXPECT_TRUE(accounts::SetNationalCheck(country.check, set));
                EXPECT_EQ(set, changed) << "position " << i;
            }
        }
    }
}

// Whether the check characters vouch for the whole account, by rule: a correction is made
// only where they do.
TEST(NationalChecks, WhatTheyVouchFor) {
    const struct {
        const char* country;
        bool coversAll;
    } cases[] = {{"FR", true},  {"MC", true},  {"BE", true},  {"ES", true},  {"IT", true},
                 {"SM", true},  {"PT", true},  {"SI", true},  {"ME", true},  {"RS", true},
                 {"BA", true},  {"NO", true},  {"FI", true},  {"HR", true},  {"HU", true},
                 {"EE", false}, {"CZ", false}, {"SK", false}, {"PL", false}, {"DE", false},
                 {"CM", true},  {"SN", true},  {"TN", true},  {"MA", true},  {"MR", true},
                 {"MK", true},  {"TL", true},  {"AL", false}, {"IS", false}, {"GW", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.country);
        EXPECT_EQ(accounts::NationalCheckCoversAll(CountryOf(c.country).check), c.coversAll);
    }
}

} // namespace
