#pragma once

// Workbooks as Excel writes them (shared strings, styles, a second sheet, a formula), made with
// libxlsxwriter; and what a workbook holds, read back with libzip.

#include <string>
#include <vector>
#include <xlsxwriter.h>
#include <zip.h>

namespace ribkey_test {

/// A cell to write: a text, a number, or a formula (starting with '=').
struct TestCell {
    enum class Kind { Text, Number, Formula, Empty } kind = Kind::Empty;
    std::string text;
    double number = 0;

    TestCell() = default;
    TestCell(const char* value) : kind(value[0] == '=' ? Kind::Formula : Kind::Text), text(value) {}
    TestCell(double value) : kind(Kind::Number), number(value) {}
};

using TestRows = std::vector<std::vector<TestCell>>;

/// A list of suppliers as an accountant keeps one: the header in bold, codes as texts and as
/// numbers (a spreadsheet's way of losing leading zeros), a blank row, a formula.
inline const TestRows& SupplierList() {
    static const TestRows rows = {
        {"Nom", "Code banque", "Code guichet", "N° de compte", "Clé", "Montant", "Double"},
        {"Dupont", "30004", "00001", "12345678901", "73", 1234.5, "=F2*2"},
        {"Martin", 30004.0, 1.0, "12345678901", "73", 3.0, "=F3*2"},
        {},
        {"Roux & fils", "20041", "01005", "0500013m026", "07", 12.0, "=F5*2"},
    };
    return rows;
}

/// Writes a workbook: a first sheet "Comptes" whose first `header` row (if any, 1-based) is
/// bold, then a sheet "Notes" with one text.
inline bool WriteTestWorkbook(const std::string& path, const TestRows& rows, int header = 1) {
    lxw_workbook* workbook = workbook_new(path.c_str());
    if (workbook == nullptr) {
        return false;
    }
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    lxw_worksheet* sheet = workbook_add_worksheet(workbook, "Comptes");
    for (std::size_t r = 0; r < rows.size(); ++r) {
        lxw_format* format = static_cast<int>(r) + 1 == header ? bold : nullptr;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const TestCell& cell = rows[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto column = static_cast<lxw_col_t>(c);
            switch (cell.kind) {
            case TestCell::Kind::Text:
                worksheet_write_string(sheet, row, column, cell.text.c_str(), format);
                break;
            case TestCell::Kind::Number:
                worksheet_write_number(sheet, row, column, cell.number, format);
                break;
            case TestCell::Kind::Formula:
                worksheet_write_formula(sheet, row, column, cell.text.c_str(), format);
                break;
            case TestCell::Kind::Empty:
                break;
            }
        }
    }
    lxw_worksheet* notes = workbook_add_worksheet(workbook, "Notes");
    worksheet_write_string(notes, 0, 0, "Liste tenue par la comptabilité", nullptr);
    return workbook_close(workbook) == LXW_NO_ERROR;
}

/// Every part of a workbook, by name, as its bytes; none when a part cannot be read to its
/// end, where libzip checks its checksum.
inline std::vector<std::pair<std::string, std::string>> WorkbookParts(const std::string& path) {
    std::vector<std::pair<std::string, std::string>> parts;
    int error = 0;
    zip_t* zip = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (zip == nullptr) {
        return parts;
    }
    bool whole = true;
    for (zip_int64_t i = 0; whole && i < zip_get_num_entries(zip, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(zip, static_cast<zip_uint64_t>(i), 0, &stat);
        std::string bytes;
        zip_file_t* file = zip_fopen_index(zip, static_cast<zip_uint64_t>(i), 0);
        whole = file != nullptr;
        for (char buffer[1 << 14]; whole;) {
            const zip_int64_t count = zip_fread(file, buffer, sizeof buffer);
            whole = count >= 0;
            if (count <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        if (file != nullptr) {
            zip_fclose(file);
        }
        parts.emplace_back(stat.name, bytes);
    }
    zip_discard(zip);
    if (!whole) {
        parts.clear();
    }
    return parts;
}

} // namespace ribkey_test
