#pragma once

#include "Answers.h"

#include <string>
#include <string_view>
#include <vector>

namespace ribkey {

/// What the command line asks for.
struct Options {
    Request request;
    bool help = false;
    bool version = false;
    unsigned threads = 0; // --threads: 0 for as many as the machine runs at once
    bool csv = false;     // the input is a spreadsheet's CSV file
    std::string columns;  // with csv: the columns that hold the accounts, as --colonnes gives them
    std::size_t headerRow = 0; // with csv: --entete, the header's row (1-based); 0 to find it
    std::string file;          // with csv: the file to read, when not standard input
    std::string output;        // with csv: -o, the file to write, when not standard output
    std::string sheet;         // with csv: --feuille, a workbook's sheet; empty for the first
    std::vector<std::string_view> accounts;
};

/// Reads the command line as GNU tools do (options and accounts in any order, short options
/// grouped, long ones abbreviated, "--" ending the options); false, with a French `error`,
/// on a usage error.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error);

/// The lowest row --entete names, and where the header is looked for without it: a title
/// and a few lines above a list's header.
inline constexpr std::size_t MaxHeaderRow = 20;
inline constexpr std::size_t HeaderSearchRows = 10;

/// The most threads --threads takes: each holds a few blocks of the input.
inline constexpr unsigned MaxThreads = 64;

/// The text of --help and of --version.
extern const char* const HelpText;
extern const char* const VersionText;

} // namespace ribkey
