// End to end: a workbook filled through the automation layer, converted by the office suite.

#include <gtest/gtest.h>

#include "fixture.h"
#include "tests/support/libreoffice.h"

using namespace office_test;

TEST(ExcelLibreOffice, SavedWorkbookConvertsWithItsTextRowsAndBorders) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    TempDir dir;
    office::excel::Object excel;
    ASSERT_EQ(excel.ConnectToNewObject("Excel.Application"), 0);
    excel.Application().Visible = false;
    office::excel::Workbook& wb = excel.Application().Workbooks().Add(packed_workdir() + "\\Shared\\Mivo8.run");
    wb.Worksheets(1).Cells(1, 3) = "测试饲料厂配方系统";
    wb.Worksheets(1).Cells(5, 3) = "第一饲料厂";
    wb.Worksheets(1).Cells(12, 6) = "3.50";
    const char* rows[][6] = {{"101", "玉米", "吨", "1500.00", "2.00", "3000.00"},
                             {"102", "豆粕", "吨", "3000.00", "1.50", "4500.00"}};
    for (int i = 1; i <= 2; ++i) {
        if (i < 2) wb.Worksheets(1).Rows(i + 10).Insert();
        for (int c = 2; c <= 7; ++c) wb.Worksheets(1).Cells(i + 10, c) = rows[i - 1][c - 2];
    }
    wb.Worksheets(1).Cells(20, 2) = "=1+1";
    for (int i = 7; i <= 12; ++i) wb.Worksheets(1).Range("b20:c21").Borders(i).LineStyle = 1;
    excel.Application().Visible = true;
    const std::string out = dir.file("库存.xls");
    wb.SaveAs(out);

    const std::string text = test_support::libreoffice_pdf_text(dir.path(), out);
    for (const char* expected : {"测试饲料厂配方系统", "原料库存报表", "第一饲料厂", "玉米", "豆粕",
                                 "4500.00", "3.50", "=1+1"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The inserted row lies above the template's data row: 玉米 before 豆粕, totals after both.
    EXPECT_LT(text.find("玉米"), text.find("豆粕"));
    EXPECT_LT(text.find("豆粕"), text.find("3.50"));
}
