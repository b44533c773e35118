// The shortcut for right IBANs as lists hold them, against the full answer: the same verdict
// for every country, every position and characters of every kind, the check digits stale or
// made right, electronic and grouped (which the shortcut reads in place sixteen characters at
// a time where it can, never past the line's end).
#include "Answer.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "LineReader.h"

#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// Whether the full answer finds the text a right IBAN.
bool RightIban(const std::string& text) {
    accounts::LineReader reader;
    reader.Feed(text);
    accounts::Answer answer;
    accounts::AnswerCheck(reader.Take(), true, answer);
    return answer.verdict == accounts::Verdict::Valid && answer.kind == accounts::Kind::Iban;
}

// The shortcut on a copy of exactly the text's bytes, where a read past them is caught (under
// AddressSanitizer).
bool Shortcut(const std::string& text) {
    const auto bytes = std::make_unique<char[]>(text.size());
    std::memcpy(bytes.get(), text.data(), text.size());
    return accounts::RightIbanAsListed(std::string_view(bytes.get(), text.size())) != nullptr;
}

std::string Grouped(const std::string& iban) {
    std::string grouped;
    for (std::size_t i = 0; i < iban.size(); ++i) {
        grouped += i > 0 && i % 4 == 0 ? " " : "";
        grouped += iban[i];
    }
    return grouped;
}

TEST(RightIbanAsListed, AgreesWithTheFullAnswer) {
    std::size_t right = 0;
    std::size_t checked = 0;
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        const std::string example(country.example);
        for (std::size_t position = 4; position < example.size(); ++position) {
            for (const char c : std::string("0579AMZa /")) {
                std::string changed = example;
                changed[position] = c;
                // The same with check digits that suit the new BBAN.
                const std::string remade =
                    IbanOf(changed.substr(4), country.code, false).substr(0, changed.size());
                for (const std::string& text : {changed, remade}) {
                    SCOPED_TRACE(text);
                    // Lower case and spaces are the full answer's alone.
                    const bool expected =
                        RightIban(text) && text.find_first_of("a /") == std::string::npos;
                    EXPECT_EQ(Shortcut(text), expected);
                    EXPECT_EQ(Shortcut(Grouped(text)), expected);
                    right += expected ? 1 : 0;
                    ++checked;
                }
            }
        }
    }
    // Lengths that are not the country's, and stray spaces: the shortcut leaves them to the
    // full answer.
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        const std::string example(country.example);
        for (const std::string& text :
             {example.substr(0, example.size() - 1), example + "0", Grouped(example) + " ",
              " " + example, Grouped(example).substr(0, Grouped(example).size() - 1)}) {
            SCOPED_TRACE(text);
            EXPECT_FALSE(Shortcut(text));
        }
        EXPECT_TRUE(Shortcut(example));
        EXPECT_TRUE(Shortcut(Grouped(example)));
    }
    // Both verdicts were met many times.
    EXPECT_GT(right, 1000u);
    EXPECT_GT(checked - right, 10000u);
}

// Grouped, an IBAN's groups are parted by single spaces and by nothing else: a hyphen, a tab,
// any other byte where a space goes is left to the full answer, on every processor (the
// shortcut's character-by-character reading, where SSE2 is not, included).
TEST(RightIbanAsListed, GroupsPartedBySpacesAlone) {
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        const std::string grouped = Grouped(std::string(country.example));
        ASSERT_TRUE(Shortcut(grouped)) << grouped;
        for (std::size_t at = 4; at < grouped.size(); at += 5) {
            for (const char separator : std::string("-\t._0A\x00\xA0", 9)) {
                std::string changed = grouped;
                changed[at] = separator;
                SCOPED_TRACE(testing::PrintToString(changed));
                EXPECT_FALSE(Shortcut(changed));
            }
        }
    }
}

} // namespace
