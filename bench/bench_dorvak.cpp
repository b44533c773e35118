// dorvak_check as programs call it, one identifier at a time: right IBANs of every country of
// the registry (electronic and grouped by four, cycled; a million in random order, each in
// memory of its own as a program's table holds them, or the same few texts in that order,
// and the cost of only reading them), right RIBs (as lists hold them, and with spaces), and
// the key and the IBAN of an account; dorvak_examine's full answer (the identifier taken
// apart, in French or English) beside it. The time is per call.
#include "IbanRegistry.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <dorvak.h>
#include <random>
#include <string>
#include <vector>

namespace {

// The registry's example of every country, electronic or grouped by four.
std::vector<std::string> RegistryExamples(bool grouped) {
    std::vector<std::string> ibans;
    for (const accounts::IbanCountry& country : accounts::IbanCountries()) {
        std::string iban;
        for (std::size_t i = 0; i < country.example.size(); ++i) {
            if (grouped && i > 0 && i % 4 == 0) {
                iban += ' ';
            }
            iban += country.example[i];
        }
        ibans.push_back(iban);
    }
    return ibans;
}

void Check(benchmark::State& state, const std::vector<std::string>& texts) {
    dorvak_result result;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i];
        benchmark::DoNotOptimize(dorvak_check(text.data(), text.size(), &result));
        benchmark::DoNotOptimize(result);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    // Every text is right: a wrong one would measure another path.
    for (const std::string& text : texts) {
        if (dorvak_check(text.data(), text.size(), &result) != DORVAK_VALID) {
            state.SkipWithError(text.c_str());
        }
    }
}

void BM_CheckIbanEveryCountry(benchmark::State& state) {
    Check(state, RegistryExamples(false));
}
// What the branch predictor and the caches cannot learn: a million of them shuffled.
const std::vector<std::string>& Shuffled() {
    static const std::vector<std::string> shuffled = [] {
        const std::vector<std::string> examples = RegistryExamples(false);
        std::vector<std::string> ibans;
        for (std::size_t i = 0; i < 1'000'000; ++i) {
            ibans.push_back(examples[i % examples.size()]);
        }
        std::shuffle(ibans.begin(), ibans.end(), std::mt19937(2026));
        return ibans;
    }();
    return shuffled;
}
void BM_CheckIbanEveryCountryShuffled(benchmark::State& state) {
    Check(state, Shuffled());
}
// The registry's examples in the same random order, but the same few texts, which stay in
// the cache: the countries' paths alone made unpredictable.
void BM_CheckIbanEveryCountryShuffledCached(benchmark::State& state) {
    static const std::vector<std::string> examples = RegistryExamples(false);
    static const std::vector<std::size_t> order = [] {
        std::vector<std::size_t> indexes;
        for (std::size_t i = 0; i < 1'000'000; ++i) {
            indexes.push_back(i % examples.size());
        }
        std::shuffle(indexes.begin(), indexes.end(), std::mt19937(2026));
        return indexes;
    }();
    dorvak_result result;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = examples[order[i]];
        benchmark::DoNotOptimize(dorvak_check(text.data(), text.size(), &result));
        benchmark::DoNotOptimize(result);
        i = i + 1 == order.size() ? 0 : i + 1;
    }
}
// The same texts only read, each byte, in the same order: what memory alone costs.
void BM_ReadIbanEveryCountryShuffled(benchmark::State& state) {
    const std::vector<std::string>& texts = Shuffled();
    std::size_t i = 0;
    for (auto _ : state) {
        unsigned sum = 0;
        for (const char c : texts[i]) {
            sum += static_cast<unsigned char>(c);
        }
        benchmark::DoNotOptimize(sum);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
}
void BM_CheckIbanEveryCountryGrouped(benchmark::State& state) {
    Check(state, RegistryExamples(true));
}
void BM_CheckRib(benchmark::State& state) {
    Check(state, {"30004000011234567890173", "20041010050500013M02606", "12345005500123456789003"});
}
void BM_CheckRibWithSpaces(benchmark::State& state) {
    Check(state, {"30004 00001 12345678901 73", "20041 01005 0500013M026 06"});
}

void BM_RibKey(benchmark::State& state) {
    const std::string account = "300040000112345678901";
    char key[3];
    for (auto _ : state) {
        benchmark::DoNotOptimize(dorvak_rib_key(account.data(), account.size(), key, nullptr));
        benchmark::DoNotOptimize(key);
    }
}

void BM_IbanFromRib(benchmark::State& state) {
    const std::string account = "300040000112345678901";
    char iban[DORVAK_IBAN_SIZE];
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            dorvak_iban_from_rib(account.data(), account.size(), "FR", iban, nullptr));
        benchmark::DoNotOptimize(iban);
    }
}

} // namespace

namespace {
double Minimum(const std::vector<double>& runs) {
    return *std::min_element(runs.begin(), runs.end());
}
} // namespace

// The full answer: the reader's path always, the identifier taken apart.
void Examine(benchmark::State& state, dorvak_language language) {
    const std::vector<std::string> texts = RegistryExamples(false);
    dorvak_answer answer{};
    answer.size = sizeof answer;
    std::size_t i = 0;
    for (auto _ : state) {
        const std::string& text = texts[i];
        benchmark::DoNotOptimize(dorvak_examine(text.data(), text.size(), language, &answer));
        benchmark::DoNotOptimize(answer);
        i = i + 1 == texts.size() ? 0 : i + 1;
    }
    for (const std::string& text : texts) {
        if (dorvak_examine(text.data(), text.size(), language, &answer) != DORVAK_VALID) {
            state.SkipWithError(text.c_str());
        }
    }
}
void BM_ExamineIbanEveryCountry(benchmark::State& state) {
    Examine(state, DORVAK_FRENCH);
}
void BM_ExamineIbanEveryCountryInEnglish(benchmark::State& state) {
    Examine(state, DORVAK_ENGLISH);
}

BENCHMARK(BM_CheckIbanEveryCountry)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ExamineIbanEveryCountry)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ExamineIbanEveryCountryInEnglish)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CheckIbanEveryCountryShuffled)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CheckIbanEveryCountryShuffledCached)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_ReadIbanEveryCountryShuffled)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CheckIbanEveryCountryGrouped)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CheckRib)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_CheckRibWithSpaces)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_RibKey)->ComputeStatistics("min", Minimum);
BENCHMARK(BM_IbanFromRib)->ComputeStatistics("min", Minimum);
BENCHMARK_MAIN();
