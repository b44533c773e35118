// The shortcut for right IBANs as lists hold them, against the full answer: the same verdict
// for every country, every position and characters of every kind, the check digits stale or
// made right (which the shortcut reads sixteen characters at a time where it can).
#include "Answer.h"
#include "Iban.h"
#include "IbanRegistry.h"
#include "LineReader.h"

#include <gtest/gtest.h>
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
                    EXPECT_EQ(accounts::RightIbanAsListed(text) != nullptr, expected);
                    EXPECT_EQ(accounts::RightIbanAsListed(Grouped(text)) != nullptr, expected);
                    right += expected ? 1 : 0;
                    ++checked;
                }
            }
        }
    }
    // Both verdicts were met many times.
    EXPECT_GT(right, 1000u);
    EXPECT_GT(checked - right, 10000u);
}

} // namespace
