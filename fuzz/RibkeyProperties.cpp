#include "RibkeyProperties.h"

#include "RibKeyTool.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dorvak.h>
#include <string>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

struct Outcome {
    std::string out;
    std::string err;
    int status = -1;

    friend bool operator==(const Outcome&, const Outcome&) = default;
};

void Fail(const char* what, const std::string& input) {
    std::fprintf(stderr, "ribkey : %s, pour %zu octets d'entrée\n", what, input.size());
    std::abort();
}

std::string Contents(int fd) {
    std::string text(static_cast<std::size_t>(::lseek(fd, 0, SEEK_END)), '\0');
    if (!text.empty() && ::pread(fd, text.data(), text.size(), 0) < 0) {
        std::abort();
    }
    return text;
}

Outcome Run(const std::vector<const char*>& arguments, const std::string& input,
            std::size_t blockSize) {
    const int in = ::memfd_create("in", 0);
    const int out = ::memfd_create("out", 0);
    const int err = ::memfd_create("err", 0);
    if (in < 0 || out < 0 || err < 0 ||
        ::write(in, input.data(), input.size()) != static_cast<ssize_t>(input.size())) {
        std::abort();
    }
    ::lseek(in, 0, SEEK_SET);
    std::vector<const char*> argv{"ribkey"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    argv.push_back(nullptr);
    Outcome outcome;
    outcome.status = ribkey::Run(static_cast<int>(argv.size() - 1), argv.data(), in, out, err,
                                 {true, blockSize});
    outcome.out = Contents(out);
    outcome.err = Contents(err);
    ::close(in);
    ::close(out);
    ::close(err);
    return outcome;
}

// The C interface on a line alone gives ribkey's answer to it, byte for byte: the key
// (`mode` 0), the check (1), the IBAN of Monaco (3).
void CheckLibraryAgrees(unsigned mode, const std::string& line, const Outcome& ribkey) {
    dorvak_result result;
    char value[DORVAK_GROUPED_IBAN_SIZE] = {};
    dorvak_verdict verdict = DORVAK_INVALID;
    switch (mode) {
    case 0:
        verdict = dorvak_rib_key(line.data(), line.size(), value, &result);
        break;
    case 1: {
        verdict = dorvak_check(line.data(), line.size(), &result);
        std::snprintf(value, sizeof value, "juste");
        // The full answer: the same in French, the same but for its words in English, its
        // place inside the text.
        dorvak_answer french{};
        french.size = sizeof french;
        dorvak_answer english{};
        english.size = sizeof english;
        if (dorvak_examine(line.data(), line.size(), DORVAK_FRENCH, &french) != verdict ||
            dorvak_examine(line.data(), line.size(), DORVAK_ENGLISH, &english) != verdict ||
            std::string_view(french.message) != result.message || english.reason != french.reason ||
            english.position != french.position || english.offset != french.offset ||
            std::string_view(english.normal) != french.normal ||
            (french.position != 0 && french.offset >= line.size()) ||
            (verdict == DORVAK_VALID) != (french.reason == DORVAK_REASON_NONE)) {
            Fail("la réponse complète ne dit pas ce que dit dorvak_check", line);
        }
        // The bank behind it: the text's own verdict (a code of five digits aside), a bank
        // named only for a right or correctable account, with its code.
        dorvak_bank bank{};
        bank.size = sizeof bank;
        const dorvak_verdict bankVerdict =
            dorvak_find_bank(line.data(), line.size(), DORVAK_FRENCH, &bank, nullptr);
        const bool code =
            line.size() == 5 && line.find_first_not_of("0123456789") == std::string::npos;
        if ((!code && bankVerdict != verdict) ||
            (bank.found == 1 &&
             (std::string_view(bank.name).empty() || std::string_view(bank.code).size() != 5 ||
              (bankVerdict != DORVAK_VALID && bankVerdict != DORVAK_CORRECTABLE))) ||
            std::string_view(bank.date) != dorvak_bank_list_date()) {
            Fail("dorvak_find_bank ne dit pas ce que dit dorvak_check", line);
        }
        break;
    }
    case 3:
        verdict = dorvak_iban_from_rib(line.data(), line.size(), "MC", value, &result);
        break;
    default:
        return;
    }
    const std::string message = result.message;
    std::string out;
    std::string err;
    if (verdict == DORVAK_VALID) {
        out = std::string(value) + "\n";
    } else if (verdict != DORVAK_INVALID) {
        out = message + "\n";
    } else if (message == "vide") {
        out = "\n"; // a blank line read gets a blank answer, and no message
    } else {
        out = "\n";
        err = "ribkey : ligne 1" + std::string(message.starts_with("position ") ? ", " : " : ") +
              message + "\n";
    }
    if (ribkey.out != out || ribkey.err != err) {
        Fail("la bibliothèque ne répond pas comme ribkey", line);
    }
}

} // namespace

void CheckRibkeyProperties(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return;
    }
    const std::vector<const char*> modes[] = {
        {},
        {"--check"},
        {"--iban"},
        {"--iban", "--electronique", "--pays", "MC"},
        {"--csv"},
        {"--csv", "--check"},
        {"--csv", "--iban"},
        {"--csv", "--colonnes", "1"},
    };
    const std::uint8_t choice = data[0];
    const std::vector<const char*>& mode = modes[choice % 8];
    const bool csv = choice % 8 >= 4;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);

    std::vector<const char*> oneThread = mode;
    oneThread.insert(oneThread.begin(), {"-j", "1"});
    const Outcome whole = Run(oneThread, input, 1 << 20);
    if (whole.status < 0 || whole.status > 2 || (whole.status == 2 && !csv)) {
        Fail("état de sortie inattendu", input);
    }
    // The same bytes whatever the size of the reads.
    const std::size_t blockSize = 1 + (choice >> 3) % 16;
    if (!(Run(oneThread, input, blockSize) == whole)) {
        Fail("la sortie change avec la taille des lectures", input);
    }
    if (csv) {
        return;
    }
    // One line of UTF-8 or Windows-1252 (no UTF-16, no mark), as a program would hand it over.
    if (!input.empty() && input.find_first_of("\r\n") == std::string::npos && input[0] != '\xFF' &&
        input[0] != '\xFE' && !input.starts_with("\xEF\xBB\xBF") &&
        !(input.size() >= 2 && input[1] == '\0')) {
        CheckLibraryAgrees(choice % 8, input, whole);
    }
    // The same bytes on threads.
    std::vector<const char*> threads = mode;
    threads.insert(threads.begin(), {"-j", choice & 0x80 ? "3" : "2"});
    if (!(Run(threads, input, blockSize) == whole)) {
        Fail("la sortie change sur plusieurs fils", input);
    }
    // A line out for every line in, and at most one message for each.
    // UTF-16, with its mark or without (an ASCII character, then a zero byte): its lines are
    // not its bytes' line feeds.
    const bool utf16WithoutMark = input.size() >= 2 && input[0] != '\0' &&
                                  static_cast<unsigned char>(input[0]) < 0x80 && input[1] == '\0';
    if (input.starts_with("\xFF\xFE") || utf16WithoutMark) {
        return;
    }
    const auto lines = [](std::string_view text) {
        return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
               (!text.empty() && text.back() != '\n' ? 1U : 0U);
    };
    std::string_view text = input;
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3); // UTF-8's mark is no line: a file of the mark alone has none
    }
    // The summary that ends a list with a line not right is one more message.
    std::string_view messages = whole.err;
    if (const std::size_t summary = messages.find("ribkey : bilan : ");
        summary != std::string_view::npos && (summary == 0 || messages[summary - 1] == '\n') &&
        messages.ends_with('\n') && messages.find('\n', summary) == messages.size() - 1) {
        messages = messages.substr(0, summary);
    }
    if (lines(whole.out) != lines(text) || lines(messages) > lines(text)) {
        Fail("pas une ligne de sortie par ligne d'entrée", input);
    }
}
