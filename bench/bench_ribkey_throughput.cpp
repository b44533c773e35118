// ribkey end to end, file in and /dev/null out, as a whole bank's accounts would go through
// it: keys, checks of whole RIBs, of French IBANs and of IBANs of every country of the
// registry (half of them grouped by four), and a spreadsheet's CSV of five columns, on files
// of one and ten million accounts. Each figure is the median of five runs, beside the time
// `cat` takes on the same file in the same run, and with ribkey's peak memory. A second
// argument measures that mode alone.
#include "Iban.h"
#include "IbanRegistry.h"
#include "NationalChecks.h"
#include "TextbookKey.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <iostream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

enum class Kind { Accounts, Ribs, Ibans, Spreadsheet };

// An IBAN of a country of the registry, drawn at random, with the kinds of characters its
// format wants (where letters or digits may stand, a letter now and then, as in the accounts
// above), national and IBAN check digits right; wrong now and then.
std::string RandomIban(std::mt19937_64& random) {
    const auto countries = accounts::IbanCountries();
    const accounts::IbanCountry& country = countries[random() % countries.size()];
    std::string bban(country.bbanLength, '0');
    for (std::size_t i = 0; i < bban.size(); ++i) {
        const std::uint64_t r = random();
        const std::uint8_t allowed = country.allowed[i];
        const bool letter =
            allowed == accounts::LetterKind || (allowed != accounts::DigitKind && r % 16 == 0);
        bban[i] =
            letter ? static_cast<char>('A' + r / 16 % 26) : static_cast<char>('0' + r / 16 % 10);
    }
    if (!accounts::SetNationalCheck(country.check, bban)) {
        return std::string(country.example);
    }
    std::string iban = IbanOf(bban, country.code, random() % 2 == 0);
    if (random() % 50 == 0) {
        iban[2] = iban[2] == '5' ? '4' : '5';
    }
    return iban;
}

// Bank and branch codes of digits, the account number with a letter now and then; RIBs
// carry their key, a wrong one now and then.
std::string WriteFile(Kind kind, std::size_t count) {
    const std::string path = "/tmp/ribkey-bench-" + std::to_string(::getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror("fopen");
        std::exit(1);
    }
    std::mt19937_64 random(42);
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string line;
    if (kind == Kind::Spreadsheet) {
        line = "Nom;Code banque;Code guichet;N\u00B0 de compte;Montant\r\n";
        std::fwrite(line.data(), 1, line.size(), file);
    }
    for (std::size_t n = 0; n < count; ++n) {
        if (kind == Kind::Ibans) {
            line = RandomIban(random) + '\n';
            std::fwrite(line.data(), 1, line.size(), file);
            continue;
        }
        line.assign(21, '0');
        for (std::size_t i = 0; i < 21; ++i) {
            const std::uint64_t r = random();
            line[i] =
                i >= 10 && r % 16 == 0 ? letters[r / 16 % 26] : static_cast<char>('0' + r % 10);
        }
        if (kind == Kind::Ribs) {
            line += random() % 50 == 0 ? "00" : TextbookKey(line);
        }
        if (kind == Kind::Spreadsheet) { // a row of five columns, as a spreadsheet writes it
            line = "\"Client " + std::to_string(n) + "\";" + line.substr(0, 5) + ";" +
                   line.substr(5, 5) + ";" + line.substr(10) + ";" +
                   std::to_string(random() % 100000) + ",50\r";
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    return path;
}

struct Timing {
    double seconds = 0;
    long maxResidentKiB = 0;
    int status = -1;
};

Timing RunOn(const std::string& path, const std::vector<const char*>& command) {
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(path.c_str(), O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        std::vector<char*> argv;
        for (const char* argument : command) {
            argv.push_back(const_cast<char*>(argument));
        }
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    Timing timing;
    timing.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    timing.maxResidentKiB = usage.ru_maxrss;
    timing.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return timing;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

const char* onlyMode = nullptr;

// Each mode on one thread and on two, side by side with cat in the same runs: the time, the
// accounts a second, and ribkey's rate as a share of cat's (1 would be reading's own speed).
void Measure(const char* name, const char* ribkey, const char* option, Kind kind,
             std::size_t count) {
    if (onlyMode != nullptr && std::string(onlyMode) != name) {
        return;
    }
    const std::string path = WriteFile(kind, count);
    RunOn(path, {"cat"}); // the file into the page cache, and both programs warm
    for (const char* threads : {"1", "2"}) {
        std::vector<const char*> command{ribkey, "-j", threads};
        if (option != nullptr) {
            command.push_back(option);
        }
        RunOn(path, command);
        std::vector<double> ribkeyTimes;
        std::vector<double> catTimes;
        Timing last;
        for (int run = 0; run < 5; ++run) {
            catTimes.push_back(RunOn(path, {"cat"}).seconds);
            last = RunOn(path, command);
            ribkeyTimes.push_back(last.seconds);
        }
        const double seconds = Median(ribkeyTimes);
        const double catSeconds = Median(catTimes);
        std::printf("%-8s -j %s %9zu comptes : %.4f s, %5.1f millions par seconde, %.2f du débit "
                    "de cat (%.4f s), mémoire maximale %ld Kio, état de sortie %d\n",
                    name, threads, count, seconds, static_cast<double>(count) / seconds / 1e6,
                    catSeconds / seconds, catSeconds, last.maxResidentKiB, last.status);
    }
    ::unlink(path.c_str());
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage : bench_ribkey_throughput CHEMIN_DE_RIBKEY "
                     "[clés|--check|IBAN|--iban|--csv]\n";
        return 2;
    }
    onlyMode = argc == 3 ? argv[2] : nullptr;
    for (const std::size_t count : {1'000'000u, 10'000'000u}) {
        Measure("clés", argv[1], nullptr, Kind::Accounts, count);
        Measure("--check", argv[1], "--check", Kind::Ribs, count);
        Measure("IBAN", argv[1], "--check", Kind::Ibans, count);
        Measure("--iban", argv[1], "--iban", Kind::Accounts, count);
        Measure("--csv", argv[1], "--csv", Kind::Spreadsheet, count);
    }
    return 0;
}
