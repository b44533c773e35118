#pragma once

#include "ListJob.h"
#include "Output.h"

#include <string>
#include <string_view>

/// ribkey --csv on a workbook (.xlsx): its first sheet, or the one --feuille names, read as a
/// list, and the same workbook written to -o with the answers' column. The sheet's XML is
/// edited where the answers go, never rebuilt: every other part, cell, style and formula stays
/// as it was.

namespace lists {

/// Whether this build reads workbooks (it needs libzip and expat).
[[nodiscard]] bool WorkbooksSupported() noexcept;

/// Whether a file's first bytes are a ZIP archive, as workbooks are.
[[nodiscard]] constexpr bool IsZip(std::string_view start) noexcept {
    return start.starts_with("PK\x03\x04");
}

/// Whether a file's name is a workbook's (.xlsx, .xlsm, .ods, .xls...), by its extension.
[[nodiscard]] bool IsWorkbookName(std::string_view name);

/// Whether a file is an Office workbook encrypted with a password, which Office keeps in a
/// compound file (as .xls files are) rather than a ZIP archive.
[[nodiscard]] bool IsEncryptedWorkbook(const std::string& file);

/// Reads options.file, writes options.output; returns the exit status.
int RunWorkbook(const ListJob& options, Writer& err);

} // namespace lists
