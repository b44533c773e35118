#pragma once

#include "UsesLists.h"

#include <string>
#include <string_view>
#include <vector>

namespace ribkey {

/// What the command line asks for: a list's job (--threads, and with --csv: --colonnes,
/// --entete, the file, -o, --feuille), and the rest.
struct Options : ListJob {
    bool help = false;
    bool version = false;
    bool csv = false; // the input is a spreadsheet's CSV file
    std::vector<std::string_view> accounts;
};

/// Reads the command line as GNU tools do (options and accounts in any order, short options
/// grouped, long ones abbreviated, "--" ending the options); false, with a French `error`,
/// on a usage error.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error);

/// The most threads --threads takes: each holds a few blocks of the input.
inline constexpr unsigned MaxThreads = 64;

/// The text of --help, and of --version with the bank lists' date.
extern const char* const HelpText;
[[nodiscard]] std::string VersionText();

} // namespace ribkey
