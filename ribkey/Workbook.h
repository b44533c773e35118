#pragma once

#include "Options.h"
#include "Output.h"

#include <string_view>

/// ribkey --csv on a workbook (.xlsx): its first sheet, or the one --feuille names, read as a
/// list, and the same workbook written to -o with the answers' column. The sheet's XML is
/// edited where the answers go, never rebuilt: every other part, cell, style and formula stays
/// as it was.

namespace ribkey {

/// Whether this build reads workbooks (it needs libzip and expat).
[[nodiscard]] bool WorkbooksSupported() noexcept;

/// Whether a file's first bytes are a ZIP archive, as workbooks are.
[[nodiscard]] constexpr bool IsZip(std::string_view start) noexcept {
    return start.starts_with("PK\x03\x04");
}

/// Reads options.file, writes options.output; returns the exit status.
int RunWorkbook(const Options& options, Writer& err);

} // namespace ribkey
