#pragma once

#include "Answers.h"

#include <cstddef>
#include <string>

/// What a list or a workbook is to be read and answered with, and how a run ends.

namespace lists {

/// Exit statuses.
inline constexpr int ExitAllGood = 0;
inline constexpr int ExitSomeBad = 1;
inline constexpr int ExitUsage = 2;
inline constexpr int ExitInputOutput = 3;

/// How the input is read: the tests set these to compare the ways of reading.
struct Tuning {
    bool directPath = true;          // answer the common line straight from its bytes
    std::size_t blockSize = 1 << 20; // bytes read at a time
    // How much of a CSV file without a mark tells whether it is UTF-8, the header row at
    // least: the same bytes whatever the size of the reads, so that the same file gives the
    // same output.
    std::size_t encodingSample = 1 << 16;
};

/// The lowest row --entete names, and where the header is looked for without it: a title
/// and a few lines above a list's header.
inline constexpr std::size_t MaxHeaderRow = 20;
inline constexpr std::size_t HeaderSearchRows = 10;

/// A list to answer: where it is, where its answers go, and what they are.
struct ListJob {
    Request request;
    unsigned threads = 0;      // 0 for as many as the machine runs at once
    std::string columns;       // the columns that hold the accounts, as --colonnes gives them
    std::size_t headerRow = 0; // the header's row (1-based); 0 to find it
    std::string file;          // the file to read, when not standard input
    std::string output;        // the file to write, when not standard output
    std::string sheet;         // a workbook's sheet; empty for the first
};

} // namespace lists
