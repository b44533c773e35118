/*
 * Times the RIB key computation on well-formed and odd accounts, with RunAccounts looping over one
 * set of four through whichever function it is handed.
 */
#include "UPasswordDecoding.h"

#include <array>
#include <benchmark/benchmark.h>
#include <string>

namespace {

// Real accounts (digits, letters in the account number) and odd ones (fractions, signs,
// spaces) that take the extended-precision path.
const std::array<std::string, 4> wellFormed = {"300040000112345678901", "20041010050500013M026",
                                               "1234500550012345678AB", "ABCDEFGHIJKLMNOPQRSTU"};
// The commas match the ',' that RunAccounts passes as separator.
const std::array<std::string, 4> odd = {"1,2340055000000000001", "0,068000000000064,848",
                                        "-02230100000000000032", "  3450055000000000001"};

void RunAccounts(benchmark::State& state, const std::array<std::string, 4>& accounts,
                 std::string (*compute)(std::string_view, char)) {
    std::size_t i = 0;
    for (auto _ : state) {
        // Without DoNotOptimize the unused key could let the compiler drop the call being timed.
        benchmark::DoNotOptimize(compute(accounts[i], ','));
        // Indexes run 0, 1, 2, 3, 0, so the reported time averages the four accounts.
        i = (i + 1) % accounts.size();
    }
}

std::string Public(std::string_view text, char separator) {
    return ComputeRibKey(text, separator);
}

void BM_WellFormed(benchmark::State& state) {
    RunAccounts(state, wellFormed, Public);
}
// Same inputs as BM_WellFormed, so the gap between the two is the cost of the path.
void BM_WellFormedExtendedPath(benchmark::State& state) {
    RunAccounts(state, wellFormed, rib_detail::ComputeRibKeyExtended);
}
void BM_Odd(benchmark::State& state) {
    RunAccounts(state, odd, Public);
}

} // namespace

BENCHMARK(BM_WellFormed);
BENCHMARK(BM_WellFormedExtendedPath);
BENCHMARK(BM_Odd);

BENCHMARK_MAIN();
