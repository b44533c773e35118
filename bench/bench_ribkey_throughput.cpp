// Runs the ribkey executable on generated files of accounts, input to output, and reports
// accounts a second and the peak memory, for a file and for one four times as long.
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

namespace {

std::string WriteAccounts(std::size_t count) {
    const std::string path = "/tmp/ribkey-bench-" + std::to_string(::getpid()) + ".txt";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::perror("fopen");
        std::exit(1);
    }
    std::mt19937_64 random(42);
    const std::string alphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string line(22, '\n');
    for (std::size_t n = 0; n < count; ++n) {
        for (std::size_t i = 0; i < 21; ++i) {
            // Bank and branch codes digits, the account number with a letter now and then.
            const std::uint64_t r = random();
            line[i] =
                i >= 10 && r % 16 == 0 ? alphabet[10 + r % 26] : static_cast<char>('0' + r % 10);
        }
        std::fwrite(line.data(), 1, line.size(), file);
    }
    std::fclose(file);
    return path;
}

void Measure(const char* ribkey, std::size_t count) {
    const std::string path = WriteAccounts(count);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        const int in = ::open(path.c_str(), O_RDONLY);
        const int out = ::open("/dev/null", O_WRONLY);
        ::dup2(in, STDIN_FILENO);
        ::dup2(out, STDOUT_FILENO);
        ::execl(ribkey, ribkey, static_cast<char*>(nullptr));
        std::_Exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::unlink(path.c_str());
    std::cout << count << " comptes : " << seconds << " s, "
              << static_cast<double>(count) / seconds / 1e6 << " millions par seconde, "
              << "mémoire maximale " << usage.ru_maxrss << " Kio, état de sortie "
              << (WIFEXITED(status) ? WEXITSTATUS(status) : -1) << '\n';
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage : bench_ribkey_throughput CHEMIN_DE_RIBKEY\n";
        return 2;
    }
    for (const std::size_t count : {1'000'000u, 4'000'000u}) {
        Measure(argv[1], count);
    }
    return 0;
}
