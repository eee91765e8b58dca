// The Excel number formats of the user's date layouts.
#include "core/export/xlsxexport.h"

#include <gtest/gtest.h>

namespace {

TEST(ExcelDateFormat, QtLayoutsBecomeExcelNumberFormats) {
    // Qt's month letters M become Excel's m while day and year letters stay, and single-quoted
    // literals such as '年' are put in double quotes.
    const std::pair<const char*, const char*> cases[] = {
        {"dd/MM/yyyy", "dd/mm/yyyy"},
        {"M/d/yy", "m/d/yy"},
        {"d. MMMM yyyy", "d. mmmm yyyy"},
        {"yyyy'年'M'月'd'日'", "yyyy\"年\"m\"月\"d\"日\""},
    };
    for (const auto& [layout, expected] : cases)
        EXPECT_EQ(excelDateFormat(QString::fromUtf8(layout)), QString::fromUtf8(expected)) << layout;
}

} // namespace
