// Writes the list of suppliers as Excel writes workbooks, for the tests that open ribkey's
// workbooks in LibreOffice:  make_test_workbook out.xlsx
#include "TestWorkbook.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2 || !ribkey_test::WriteTestWorkbook(argv[1], ribkey_test::SupplierList())) {
        std::fputs("make_test_workbook : impossible d'écrire le classeur\n", stderr);
        return 1;
    }
    return 0;
}
