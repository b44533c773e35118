#pragma once

#include "Answers.h"
#include "UsesLists.h"
#include "Output.h"
#include "System.h"

#include <cstddef>

/// ribkey's input answered on several threads: read in blocks cut at line ends, each block
/// answered by any thread, the answers written in input order. The same bytes, messages and
/// exit status as one thread reading line after line.

namespace ribkey {

/// Reads `in` to its end and answers its lines on `threads` threads (2 or more), `blockSize`
/// bytes read at a time, with memory for a few blocks a thread whatever the input's size.
/// Returns the exit status.
int AnswerOnThreads(const Request& request, unsigned threads, const system::Channel& in,
                    Writer& out, Writer& err, std::size_t blockSize, bool directPath);

} // namespace ribkey
