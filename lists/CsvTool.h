#pragma once

#include "ListJob.h"
#include "Output.h"

/// ribkey --csv: a spreadsheet's CSV file in, the same file out with a column of answers added.

namespace lists {

/// Reads the CSV file on `input` and writes it to `out` with the answers' column; returns the
/// exit status. `listWritten` tells whether the output is the list (its header was found), not
/// an error's empty or partial output.
int RunCsv(const ListJob& options, int input, Writer& out, Writer& err, const Tuning& tuning,
           bool& listWritten);

} // namespace lists
