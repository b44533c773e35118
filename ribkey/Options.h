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
    std::vector<std::string_view> accounts;
};

/// Reads the command line as GNU tools do (options and accounts in any order, short options
/// grouped, long ones abbreviated, "--" ending the options); false, with a French `error`,
/// on a usage error.
bool ParseArguments(int argc, const char* const* argv, Options& options, std::string& error);

/// The text of --help and of --version.
extern const char* const HelpText;
extern const char* const VersionText;

} // namespace ribkey
