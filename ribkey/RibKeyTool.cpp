#include "RibKeyTool.h"

#include "UPasswordDecoding.h"
#include "Utf8.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace ribkey {

namespace {

constexpr std::size_t AccountLength = 21;
constexpr std::size_t RibLength = 23;
constexpr std::size_t IbanLength = 27;

// What each byte is to a line: dropped, the end of a CRLF, a letter or digit (its upper
// case), or anything else.
constexpr char Dropped = 1;
constexpr char CarriageReturn = 2;
constexpr char Other = 0;

constexpr std::array<char, 256> ByteClasses = [] {
    std::array<char, 256> classes{};
    for (int c = '0'; c <= '9'; ++c) {
        classes[static_cast<std::size_t>(c)] = static_cast<char>(c);
    }
    for (int c = 'A'; c <= 'Z'; ++c) {
        classes[static_cast<std::size_t>(c)] = static_cast<char>(c);
        classes[static_cast<std::size_t>(c - 'A' + 'a')] = static_cast<char>(c);
    }
    classes[' '] = Dropped;
    classes['\t'] = Dropped;
    classes['\r'] = CarriageReturn;
    return classes;
}();

const char* const HelpText =
    "Usage : ribkey [OPTION]... [COMPTE]...\n"
    "Calcule la clé RIB de chaque COMPTE : les 21 caractères du code banque, du code guichet\n"
    "et du numéro de compte, lettres et chiffres, en majuscules ou en minuscules, avec ou\n"
    "sans espaces entre eux (« 30004 00001 12345678901 »).\n"
    "Sans COMPTE, lit un compte par ligne sur l'entrée standard et écrit une ligne par ligne\n"
    "lue, dans le même ordre.\n"
    "\n"
    "  -c, --check    vérifie des RIB complets (23 caractères, clé comprise) ou des IBAN\n"
    "                 français : écrit « juste », ou « à corriger : » et la bonne valeur\n"
    "  -i, --iban     écrit l'IBAN français de chaque compte au lieu de sa clé\n"
    "  -h, --help     affiche cette aide et quitte\n"
    "  -V, --version  affiche la version et quitte\n"
    "\n"
    "Une ligne fautive reçoit une ligne vide en sortie ; ce qui ne va pas, et où, est écrit\n"
    "sur la sortie d'erreur. Une ligne vide reste vide.\n"
    "\n"
    "État de sortie : 0 si toutes les lignes sont bonnes, 1 si une au moins ne l'est pas,\n"
    "2 en cas d'erreur d'utilisation, 3 en cas d'erreur de lecture ou d'écriture.\n"
    "\n"
    "Exemples :\n"
    "  ribkey 30004 00001 12345678901 ne fait pas un compte mais trois : mettez-le entre\n"
    "  guillemets, ribkey \"30004 00001 12345678901\" écrit 73\n"
    "  ribkey --iban 300040000112345678901   écrit FR76 3000 4000 0112 3456 7890 173\n"
    "  ribkey --check < ribs.txt\n";

const char* const VersionText = "ribkey (Dorvak) " DORVAK_VERSION "\n";

// Buffered writes to a file descriptor; the first failure is kept and later writes dropped.
class Writer {
public:
    explicit Writer(int fd) : fd_(fd) { buffer_.reserve(Capacity); }
    ~Writer() { Flush(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Write(std::string_view text) {
        buffer_.append(text);
        if (buffer_.size() >= Capacity) {
            Flush();
        }
    }

    void Flush() {
        std::size_t done = 0;
        while (!failed_ && done < buffer_.size()) {
            const ssize_t written = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
            if (written < 0 && errno == EINTR) {
                continue;
            }
            if (written <= 0) {
                failed_ = true;
                error_ = errno;
                break;
            }
            done += static_cast<std::size_t>(written);
        }
        buffer_.clear();
    }

    [[nodiscard]] bool Failed() const { return failed_; }
    [[nodiscard]] int Error() const { return error_; }

private:
    static constexpr std::size_t Capacity = 1 << 16;
    int fd_;
    std::string buffer_;
    bool failed_ = false;
    int error_ = 0;
};

// The IBAN remainder: letters count 10 to 35, digits as they are.
unsigned IbanRemainder(std::string_view text, unsigned remainder = 0) {
    for (const char c : text) {
        remainder = c >= 'A' && c <= 'Z'
                        ? (remainder * 100 + static_cast<unsigned>(c - 'A' + 10)) % 97
                        : (remainder * 10 + static_cast<unsigned>(c - '0')) % 97;
    }
    return remainder;
}

std::string Ungrouped(std::string_view grouped) {
    std::string text;
    for (const char c : grouped) {
        if (c != ' ') {
            text += c;
        }
    }
    return text;
}

// Human description of the first bad character of a line.
std::string DescribeBadCharacter(const unsigned char* bytes, std::size_t length,
                                 std::size_t expected) {
    static constexpr char hex[] = "0123456789ABCDEF";
    const auto hexByte = [](unsigned value) {
        return std::string{hex[(value >> 4) & 0xF], hex[value & 0xF]};
    };
    const unsigned char lead = bytes[0];
    if (lead < 0x20 || lead == 0x7F) {
        return "caractère de contrôle U+00" + hexByte(lead) + " non permis";
    }
    if (lead < 0x80) {
        return "caractère « " + std::string(1, static_cast<char>(lead)) + " » non permis";
    }
    const std::string_view sequence(reinterpret_cast<const char*>(bytes), length);
    if (length != expected || Utf8SequenceLength(sequence, 0) != length) {
        return "octet 0x" + hexByte(lead) + " non permis (texte non UTF-8)";
    }
    if (lead == 0xC2 && bytes[1] < 0xA0) {
        return "caractère de contrôle U+00" + hexByte(bytes[1]) + " non permis";
    }
    return "caractère « " + std::string(sequence) + " » non permis";
}

std::string CountText(std::size_t count) {
    return std::to_string(count) + (count > 1 ? " lettres ou chiffres" : " lettre ou chiffre");
}

} // namespace

std::string IbanOf(std::string_view bban) {
    // Check digits: 98 − (BBAN, then "FR00", modulo 97).
    const unsigned check = 98 - IbanRemainder("FR00", IbanRemainder(bban));
    std::string plain = "FR";
    plain += static_cast<char>('0' + check / 10);
    plain += static_cast<char>('0' + check % 10);
    plain.append(bban);
    std::string grouped;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        if (i > 0 && i % 4 == 0) {
            grouped += ' ';
        }
        grouped += plain[i];
    }
    return grouped;
}

void LineReader::RecordBad(unsigned char byte, std::size_t length) {
    bad_ = true;
    badPosition_ = position_;
    badBytes_[0] = byte;
    badLength_ = 1;
    badExpected_ = length;
}

void LineReader::Feed(std::string_view bytes) {
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (continuations_ > 0 && (byte & 0xC0) == 0x80) {
            // The rest of a multi-byte character, which was reported if it came first.
            --continuations_;
            if (bad_ && badPosition_ == position_ && badLength_ < badExpected_) {
                badBytes_[badLength_++] = byte;
            }
            continue;
        }
        continuations_ = 0;
        if (pendingCarriageReturn_) {
            // A carriage return inside a line is a character like any other.
            pendingCarriageReturn_ = false;
            ++position_;
            if (!bad_) {
                RecordBad('\r', 1);
            }
        }
        const char kind = ByteClasses[byte];
        if (kind == CarriageReturn) {
            pendingCarriageReturn_ = true; // dropped if the line ends right after it
            continue;
        }
        ++position_;
        if (kind == Dropped) {
            continue;
        }
        if (kind == Other) {
            continuations_ = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
            if (!bad_) {
                RecordBad(byte, 1 + continuations_);
            }
            continue;
        }
        if (significant_ < MaxKept) {
            kept_[significant_] = kind;
        }
        ++significant_;
    }
}

void LineReader::Reset() {
    *this = LineReader();
}

LineStatus LineReader::Finish(Mode mode, std::string& answer, std::string& error) {
    answer.clear();
    error.clear();
    const std::string_view kept(kept_, significant_ < MaxKept ? significant_ : MaxKept);
    LineStatus status = LineStatus::Good;
    if (bad_) {
        error = ", position " + std::to_string(badPosition_) + " : " +
                DescribeBadCharacter(badBytes_, badLength_, badExpected_);
        status = LineStatus::Bad;
    } else if (significant_ == 0) {
        status = LineStatus::Blank;
    } else if (mode != Mode::Check) {
        if (significant_ != AccountLength) {
            error = " : " + CountText(significant_) + " au lieu de 21";
            status = LineStatus::Bad;
        } else {
            const std::string key = ComputeRibKey(kept, '.');
            answer = mode == Mode::Key ? key : IbanOf(std::string(kept) + key);
        }
    } else if (significant_ == RibLength) {
        const std::string key = ComputeRibKey(kept.substr(0, AccountLength), '.');
        if (kept.substr(AccountLength) == key) {
            answer = "juste";
        } else {
            answer = "à corriger : " + key;
            status = LineStatus::Wrong;
        }
    } else if (significant_ == IbanLength && kept.substr(0, 2) == "FR") {
        const std::string_view account = kept.substr(4, AccountLength);
        const std::string iban = IbanOf(std::string(account) + ComputeRibKey(account, '.'));
        if (Ungrouped(iban) == kept) {
            answer = "juste";
        } else {
            answer = "à corriger : " + iban;
            status = LineStatus::Wrong;
        }
    } else if (significant_ == IbanLength) {
        error = " : IBAN « " + std::string(kept.substr(0, 2)) +
                " » : seuls les IBAN français (FR) sont vérifiés";
        status = LineStatus::Bad;
    } else {
        error = " : " + CountText(significant_) + " au lieu de 23 (RIB) ou 27 (IBAN)";
        status = LineStatus::Bad;
    }
    Reset();
    return status;
}

namespace {

struct Options {
    Mode mode = Mode::Key;
    bool help = false;
    bool version = false;
    std::vector<std::string_view> accounts;
};

// Parses the command line; false, with `error`, on a usage error.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error) {
    bool check = false;
    bool iban = false;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
            options.accounts.push_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument.substr(0, 2) == "--") {
            if (argument == "--check") {
                check = true;
            } else if (argument == "--iban") {
                iban = true;
            } else if (argument == "--help") {
                options.help = true;
            } else if (argument == "--version") {
                options.version = true;
            } else {
                error = "option inconnue « " + std::string(argument) + " »";
                return false;
            }
        } else {
            for (const char letter : argument.substr(1)) {
                switch (letter) {
                case 'c':
                    check = true;
                    break;
                case 'i':
                    iban = true;
                    break;
                case 'h':
                    options.help = true;
                    break;
                case 'V':
                    options.version = true;
                    break;
                default:
                    error = "option inconnue « -" + std::string(1, letter) + " »";
                    return false;
                }
            }
        }
    }
    options.mode = check ? Mode::Check : iban ? Mode::Iban : Mode::Key;
    return true;
}

std::string IoErrorText(const char* what, int error) {
    return std::string("ribkey : ") + what + " : " + std::strerror(error) + "\n";
}

} // namespace

int Run(int argc, const char* const* argv, int input, int output, int errors) {
    Writer out(output);
    Writer err(errors);

    Options options;
    std::string usageError;
    if (!ParseArguments(argc, argv, options, usageError)) {
        err.Write("ribkey : " + usageError + "\nEssayez « ribkey --help » pour en savoir plus.\n");
        return ExitUsage;
    }
    if (options.help || options.version) {
        out.Write(options.help ? HelpText : VersionText);
        out.Flush();
        return out.Failed() ? ExitInputOutput : ExitAllGood;
    }

    bool allGood = true;
    LineReader reader;
    std::string answer;
    std::string error;
    // Every line gets its output line, a bad one an empty line and its error on the side.
    const auto finishLine = [&](const char* label, std::size_t number, bool blankIsBad) {
        LineStatus status = reader.Finish(options.mode, answer, error);
        if (status == LineStatus::Blank && blankIsBad) {
            status = LineStatus::Bad;
            error = " : vide";
        }
        answer += '\n';
        out.Write(answer);
        allGood = allGood && (status == LineStatus::Good || status == LineStatus::Blank);
        if (status == LineStatus::Bad) {
            err.Write("ribkey : " + std::string(label) + " " + std::to_string(number) + error +
                      "\n");
        }
    };

    if (!options.accounts.empty()) {
        std::size_t number = 0;
        for (const std::string_view account : options.accounts) {
            reader.Feed(account);
            finishLine("argument", ++number, true); // an argument is meant to be an account
        }
    } else {
        std::vector<char> buffer(1 << 20);
        std::size_t lineNumber = 1;
        bool lineOpen = false;
        while (!out.Failed()) {
            const ssize_t count = ::read(input, buffer.data(), buffer.size());
            if (count < 0 && errno == EINTR) {
                continue;
            }
            if (count < 0) {
                out.Flush();
                err.Write(IoErrorText("lecture impossible", errno));
                return ExitInputOutput;
            }
            if (count == 0) {
                break;
            }
            std::string_view chunk(buffer.data(), static_cast<std::size_t>(count));
            for (std::size_t end; (end = chunk.find('\n')) != std::string_view::npos;) {
                reader.Feed(chunk.substr(0, end));
                finishLine("ligne", lineNumber++, false);
                chunk.remove_prefix(end + 1);
                lineOpen = false;
            }
            reader.Feed(chunk);
            lineOpen = lineOpen || !chunk.empty();
            // What is answered goes out now: a user typing lines sees each answer.
            out.Flush();
            err.Flush();
        }
        if (lineOpen) {
            finishLine("ligne", lineNumber, false); // the last line had no newline
        }
    }

    out.Flush();
    if (out.Failed()) {
        err.Write(IoErrorText("écriture impossible", out.Error()));
        return ExitInputOutput;
    }
    return allGood ? ExitAllGood : ExitSomeBad;
}

} // namespace ribkey
