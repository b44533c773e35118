/*
 * Decides from a CSV header row which columns hold accounts and which existing column can take the
 * answers. Header names are reduced by ComparableName to plain lower-case letters and digits, then
 * looked up in lists of known names, unless the columns were chosen explicitly. FindAccountColumns
 * returns groups of zero-based indexes, in which a split account is ordered bank, branch, account
 * and then key. AnswerColumn needs those groups, so it comes second: it must not offer a column
 * that is being read. Failures return false with a message that shows what the header offers.
 */
#include "CsvColumns.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace lists {

namespace {

// The names a column of each kind goes by, as ComparableName makes them.
constexpr std::array BankNames{
    "codebanque",        "banque",        "codebq",   "bq",   "cbanque", "cdbanque",
    "codeetablissement", "etablissement", "codeetab", "etab", "codebanq"};
constexpr std::array BranchNames{"codeguichet", "guichet", "codeguich",  "cguichet",
                                 "cdguichet",   "guich",   "codeagence", "agence"};
// The short forms come from signs that ComparableName drops: "N° compte" becomes "ncompte", and
// "N° de compte" becomes "ndecompte".
constexpr std::array AccountNames{"numerodecompte", "numerocompte", "ndecompte", "ncompte",
                                  "nodecompte",     "nocompte",     "numcompte", "numdecompte",
                                  "compte",         "numerocpte",   "ncpte",     "nocpte",
                                  "numcpte",        "cpte",         "ndecpte",   "nodecpte"};
// FindAccountColumns and AnswerColumn also test "clerib" and "clefrib" by name, as the columns
// where keys are written, so a new spelling of that kind has to be added there too.
constexpr std::array KeyNames{"cle", "clerib", "clef", "clefrib", "cledurib", "clederib"};
// This list serves both ways: it finds IBANs to read in the checking modes, and the column to fill
// in Iban mode.
constexpr std::array IbanNames{"iban", "codeiban", "numeroiban", "niban", "noiban", "compteiban"};
constexpr std::array RibNames{"rib", "numerorib", "nrib", "norib"};
constexpr std::array BicNames{"bic", "codebic", "swift", "codeswift", "bicswift", "swiftbic"};

// Latin-1's letters U+00C0 to U+00FF without their accents; "" for × and ÷.
constexpr std::array<const char*, 64> Unaccented{
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "ss",
    "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i",  "i",
    "d", "n", "o", "o", "o", "o", "o",  "",  "o", "u", "u", "u", "u", "y", "th", "y"};

template <std::size_t N>
bool IsOneOf(const std::string& name, const std::array<const char*, N>& names) {
    // The comparison is between a std::string and a C string, so it is by content and not by
    // pointer.
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The first column whose name is one of `names`.
template <std::size_t N>
std::ptrdiff_t ColumnNamed(const std::vector<std::string>& comparable,
                           const std::array<const char*, N>& names) {
    // Header order decides, not the order of the list: if "Etab" stands before "Banque", the
    // "Etab" column is taken.
    for (std::size_t i = 0; i < comparable.size(); ++i) {
        if (IsOneOf(comparable[i], names)) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

std::string HeaderList(const std::vector<std::string>& names) {
    std::string list;
    for (const std::string& name : names) {
        list += (list.empty() ? "« " : ", « ") + name + " »";
    }
    return list.empty() ? "aucune" : list;
}

// Strips spaces only; a tab or another blank character stays in the item.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

// Counts candidate separators outside quotes, so that a comma within a quoted name does not weigh
// in the choice.
char SeparatorOf(std::string_view headerRow) {
    std::size_t semicolons = 0;
    std::size_t tabs = 0;
    std::size_t commas = 0;
    bool quoted = false;
    for (const char c : headerRow) {
        if (c == '"') {
            quoted = !quoted; // a doubled quote turns it back
        } else if (!quoted) {
            semicolons += c == ';' ? 1 : 0;
            tabs += c == '\t' ? 1 : 0;
            commas += c == ',' ? 1 : 0;
        }
    }
    // Ties go to the semicolon, then to the tab, so a header with a single column and no separator
    // gives ';'. "Nom;Prix, HT;Clé" has two semicolons against one comma and also gives ';'.
    if (semicolons >= tabs && semicolons >= commas) {
        return ';';
    }
    return tabs >= commas ? '\t' : ',';
}

// Lets headers match whatever their case, accents, spaces or punctuation: "Numéro de compte"
// becomes "numerodecompte". The result can be empty when a name has no letter or digit known here.
std::string ComparableName(std::string_view name) {
    std::string comparable;
    for (std::size_t i = 0; i < name.size(); ++i) {
        // Plain char may be signed, in which case the comparisons with 0xC3 and 0xC5 would never
        // be true.
        const auto byte = static_cast<unsigned char>(name[i]);
        if ((byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9')) {
            comparable += static_cast<char>(byte);
        } else if (byte >= 'A' && byte <= 'Z') {
            comparable += static_cast<char>(byte - 'A' + 'a');
        } else if (byte == 0xC3 && i + 1 < name.size()) {
            // In UTF-8, 0xC3 leads the letters U+00C0 to U+00FF, and the second byte less 0x80 is
            // the index in the table: é is C3 A9, index 41, "e". The second byte is consumed even
            // when it is out of range.
            const auto next = static_cast<unsigned char>(name[++i]);
            if (next >= 0x80 && next <= 0xBF) {
                comparable += Unaccented[next - 0x80];
            }
        } else if (byte == 0xC5 && i + 1 < name.size() &&
                   (name[i + 1] == '\x92' || name[i + 1] == '\x93')) {
            comparable += "oe"; // Œ, œ
            ++i;
        }
        // Anything else (spaces, "°", ".", "'", other scripts) is left out.
    }
    return comparable;
}

std::string ColumnLetters(std::size_t column) {
    std::string letters;
    // Spreadsheet letters have no zero digit, hence the n - 1 at each step. Column 27 starts with
    // n = 28: 27 % 26 gives 'B', then n = 1 gives 'A', so the result is "AB".
    for (std::size_t n = column + 1; n > 0; n = (n - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (n - 1) % 26));
    }
    return letters;
}

namespace {

// A column given as the spreadsheet's letters ("C", "aa"): its index, or -1.
std::ptrdiff_t ColumnOfLetters(std::string_view item) {
    // Three letters reach 18278 at "ZZZ", so the arithmetic below cannot overflow, and longer
    // words are refused as column letters.
    if (item.empty() || item.size() > 3) {
        return -1;
    }
    std::size_t number = 0;
    for (const char c : item) {
        const char upper = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (upper < 'A' || upper > 'Z') {
            return -1;
        }
        // The reverse of ColumnLetters, with A worth 1: "AA" is 1 * 26 + 1 = 27, and the index
        // returned is 26.
        number = number * 26 + static_cast<std::size_t>(upper - 'A' + 1);
    }
    return static_cast<std::ptrdiff_t>(number - 1);
}

// Reads the comma-separated choice, trying each item as a number, then a name, then letters.
// Indexes are stored in the order given, which is what says which column is the bank, the branch,
// the account or the key. On failure, fields keeps the items read so far.
bool ChosenColumns(const std::vector<std::string>& names,
                   const std::vector<std::string>& comparable, Mode mode, std::string_view chosen,
                   ColumnGroup& fields, std::string& error) {
    while (!chosen.empty()) {
        const std::size_t comma = chosen.find(',');
        const std::string_view item = Trimmed(chosen.substr(0, comma));
        // Moved on before the item is examined, because the branches below use continue. A comma
        // at the very end adds no item, but an empty item between two commas matches nothing and
        // is refused.
        chosen = comma == std::string_view::npos ? std::string_view() : chosen.substr(comma + 1);
        std::size_t number = 0;
        const auto [end, result] = std::from_chars(item.data(), item.data() + item.size(), number);
        // The whole item has to be a number: "2e" goes on to be tried as a name. Numbers count
        // from 1, so "3" is index 2. As they are tried first, a column named "2024" cannot be
        // chosen by that name.
        if (result == std::errc() && end == item.data() + item.size() && !item.empty()) {
            if (number == 0 || number > names.size()) {
                error = "--colonnes : pas de colonne " + std::string(item) + " (l'en-tête en a " +
                        std::to_string(names.size()) + ")";
                return false;
            }
            fields.push_back(number - 1);
            continue;
        }
        // A name first: a column may be called "C" or "BIC".
        const std::string wanted = ComparableName(item);
        // The chosen name is reduced like the header's, so "cle rib" finds "Clé RIB". The test for
        // an empty result keeps an item such as "°" from matching a column whose own name reduces
        // to nothing.
        const auto found = std::find(comparable.begin(), comparable.end(), wanted);
        if (!wanted.empty() && found != comparable.end()) {
            fields.push_back(static_cast<std::size_t>(found - comparable.begin()));
            continue;
        }
        const std::ptrdiff_t letters = ColumnOfLetters(item);
        if (letters >= 0 && static_cast<std::size_t>(letters) < names.size()) {
            fields.push_back(static_cast<std::size_t>(letters));
            continue;
        }
        error = "--colonnes : pas de colonne « " + std::string(item) +
                " » dans l'en-tête ; ses colonnes : " + HeaderList(names);
        // Letters that reach this point are well formed but past the last column, so the range
        // helps: "Z" with four columns adds "(de A à D)".
        if (letters >= 0) {
            error += " (de A à " + ColumnLetters(names.size() - 1) + ")";
        }
        return false;
    }
    // One column is accepted in each mode. Three are refused for Bic, which wants the key as well,
    // and four are refused for Key, whose purpose is to compute it. The messages below state these
    // same counts and must change with them.
    if (fields.size() == 1 || (fields.size() == 3 && mode != Mode::Bic) ||
        (fields.size() == 4 && mode != Mode::Key)) {
        return true;
    }
    error = mode == Mode::Check || mode == Mode::Details
                ? "--colonnes : 1 colonne (RIB, IBAN ou BIC), 3 (code banque, code guichet, "
                  "numéro de compte) ou 4 (et la clé RIB), pas " +
                      std::to_string(fields.size())
            : mode == Mode::Bic
                ? "--colonnes : 1 colonne (RIB ou IBAN) ou 4 (code banque, code guichet, "
                  "numéro de compte et clé RIB), pas " +
                      std::to_string(fields.size())
            : mode == Mode::Iban
                ? "--colonnes : 1 colonne (le compte, 21 caractères ou 23 avec la clé), 3 "
                  "(code banque, code guichet, numéro de compte) ou 4 (et la clé RIB), pas " +
                      std::to_string(fields.size())
                : "--colonnes : 1 colonne (le compte de 21 caractères) ou 3 (code banque, "
                  "code guichet, numéro de compte), pas " +
                      std::to_string(fields.size());
    return false;
}

} // namespace

// A true result means at least one group. After a failed explicit choice, groups may hold a
// partial group, so the return value has to be tested before groups is used.
bool FindAccountColumns(const std::vector<std::string>& names, Mode mode, std::string_view chosen,
                        std::vector<ColumnGroup>& groups, std::string& error) {
    groups.clear();
    std::vector<std::string> comparable;
    for (const std::string& name : names) {
        comparable.push_back(ComparableName(name));
    }
    if (!chosen.empty()) {
        groups.emplace_back();
        // An explicit choice replaces the search by name altogether and gives a single group.
        return ChosenColumns(names, comparable, mode, chosen, groups.back(), error);
    }
    const std::ptrdiff_t bank = ColumnNamed(comparable, BankNames);
    const std::ptrdiff_t branch = ColumnNamed(comparable, BranchNames);
    const std::ptrdiff_t account = ColumnNamed(comparable, AccountNames);
    // The three parts are useful only together; one missing name rules out the split account.
    const bool split = bank >= 0 && branch >= 0 && account >= 0;
    // The indexes become unsigned here, so a column that was not found (-1) must be excluded
    // before the call.
    const auto take = [&](std::initializer_list<std::ptrdiff_t> columns) {
        ColumnGroup& fields = groups.emplace_back();
        for (const std::ptrdiff_t column : columns) {
            fields.push_back(static_cast<std::size_t>(column));
        }
    };
    const std::ptrdiff_t key = ColumnNamed(comparable, KeyNames);
    if (mode != Mode::Check && mode != Mode::Details && mode != Mode::Bic) {
        // An IBAN is built over the file's key when it has one, checked first; a key is
        // computed beside it, and compared. (« Clé RIB » is where keys are written.)
        const bool fileKey = key >= 0 && (mode == Mode::Iban ||
                                          (comparable[static_cast<std::size_t>(key)] != "clerib" &&
                                           comparable[static_cast<std::size_t>(key)] != "clefrib"));
        // In Key mode, a "Clé" column joins the group so that it can be compared, whereas "Clé
        // RIB" stays out and is left free for AnswerColumn to return. In Iban mode either one
        // joins the group.
        if (split && fileKey) {
            take({bank, branch, account, key});
            return true;
        }
        if (split) {
            take({bank, branch, account});
            return true;
        }
        error = "colonnes introuvables : il faut « Code banque », « Code guichet » et « Numéro de "
                "compte » (ou --colonnes) ; colonnes de l'en-tête : " +
                HeaderList(names);
        return false;
    }
    // Every column that holds an identifier, each kind in its turn: a RIB with each key
    // column, then every IBAN, RIB and BIC, checked on their own and against each other.
    const auto every = [&](const auto& kind, auto&& each) {
        for (std::size_t i = 0; i < comparable.size(); ++i) {
            if (IsOneOf(comparable[i], kind)) {
                each(static_cast<std::ptrdiff_t>(i));
            }
        }
    };
    // Two key columns give two groups that share bank, branch and account, so each key is checked.
    // Without a key column, a split account adds no group in these modes.
    if (split) {
        every(KeyNames, [&](std::ptrdiff_t column) { take({bank, branch, account, column}); });
    }
    every(IbanNames, [&](std::ptrdiff_t column) { take({column}); });
    every(RibNames, [&](std::ptrdiff_t column) { take({column}); });
    // --bic writes BICs: a column of them is where they go.
    if (mode != Mode::Bic) {
        every(BicNames, [&](std::ptrdiff_t column) { take({column}); });
    }
    if (!groups.empty()) {
        return true;
    }
    error = "colonnes introuvables : il faut « IBAN », « RIB » ou « BIC », ou bien « Code "
            "banque », « Code guichet », « Numéro de compte » et « Clé RIB » (ou --colonnes) ; "
            "colonnes de l'en-tête : " +
            HeaderList(names);
    return false;
}

// Finds an existing column to write in, so that a file which already has one does not get a
// second. The result -1 means that no column of the header fits.
std::ptrdiff_t AnswerColumn(const std::vector<std::string>& names, Mode mode,
                            const std::vector<ColumnGroup>& groups) {
    if (mode == Mode::Details) {
        return -1; // its columns always go after the others
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = ComparableName(names[i]);
        const bool answers = mode == Mode::Key    ? name == "clerib" || name == "clefrib"
                             : mode == Mode::Iban ? IsOneOf(name, IbanNames)
                             : mode == Mode::Bic  ? IsOneOf(name, BicNames)
                                                  : name == "verification";
        // A column that is read is never offered for writing, which would replace the input. In
        // Iban mode, if the chosen input is itself named "IBAN", it is passed over and a later
        // column with an IBAN name can still be returned.
        const bool used = std::any_of(groups.begin(), groups.end(), [i](const ColumnGroup& g) {
            return std::find(g.begin(), g.end(), i) != g.end();
        });
        if (answers && !used) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

} // namespace lists
