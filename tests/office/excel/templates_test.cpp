// The six template workbooks the build packs: each opens through Workbooks.Add under the name
// its export spells, and carries the cells, rows, sheets and captions that export relies on.

#include <gtest/gtest.h>

#include "fixture.h"

using namespace office_test;
using office::excel::CellBorder;

namespace {

class ExcelTemplate : public ::testing::Test {
  protected:
    // Workbooks.Add(theworkingdirect + rel), as the export calls it.
    office::excel::Workbook& add(const std::string& rel) {
        EXPECT_EQ(excel.ConnectToNewObject("Excel.Application"), 0);
        return excel.Application().Workbooks().Add(packed_workdir() + rel);
    }
    office::excel::Object excel;
};

std::pair<int, int> at(const std::string& a1) {
    const auto a = office::excel::parse_area(a1);
    EXPECT_TRUE(a) << a1;
    return {a->first_row, a->first_col};
}

// The cells the export writes hold no value of the template's.
void expect_free(const office::excel::Worksheet& s, std::initializer_list<const char*> cells) {
    for (const char* c : cells) {
        const auto [r, col] = at(c);
        EXPECT_EQ(s.text(r, col), "") << s.Name() << "!" << c;
    }
}

// A caption stands in the cell (the label beside a header cell, a column heading).
void expect_caption(const office::excel::Worksheet& s, std::initializer_list<const char*> cells) {
    for (const char* c : cells) {
        const auto [r, col] = at(c);
        EXPECT_NE(s.text(r, col), "") << s.Name() << "!" << c;
    }
}

bool boxed(const office::excel::Worksheet& s, const char* cell) {
    const auto [r, c] = at(cell);
    return s.border(r, c) == CellBorder{"thin", "thin", "thin", "thin"};
}

// The report's look: a title in 楷体, the text in 宋体.
void expect_report_fonts(const office::excel::Workbook& wb, const office::excel::Worksheet& s,
                         const char* title_cell, const char* text_cell) {
    auto [tr, tc] = at(title_cell);
    auto [xr, xc] = at(text_cell);
    EXPECT_EQ(wb.styles().font_name(s.style_of(tr, tc)), "楷体");
    EXPECT_EQ(wb.styles().font_name(s.style_of(xr, xc)), "宋体");
}

// Runs the header writes every period report makes and reloads the saved file.
std::unique_ptr<office::excel::Workbook> save_and_reload(office::excel::Workbook& wb, const TempDir& dir) {
    const std::string out = dir.file("out.xls");
    wb.SaveAs(out);
    return office::excel::load_workbook_file(out);
}

}  // namespace

TEST_F(ExcelTemplate, Mivo8InventoryHasItsHeaderCellsDataRowAndTotals) {
    office::excel::Workbook& wb = add("\\Shared\\Mivo8.run");
    office::excel::Worksheet& s = wb.Worksheets(1);
    expect_free(s, {"C5", "G5", "C6", "B11", "C11", "D11", "E11", "F11", "G11", "F12", "G12"});
    expect_caption(s, {"B5", "F5", "B6", "B10", "C10", "D10", "E10", "F10", "G10", "B12"});
    expect_report_fonts(wb, s, "B3", "B5");
    EXPECT_TRUE(boxed(s, "B11") && boxed(s, "G11"));

    // Three raw materials as the export writes them: totals first, then insert-and-fill.
    TempDir dir;
    s.Cells(12, 6) = "30.00";
    s.Cells(12, 7) = "300.00";
    for (int i = 1; i <= 3; ++i) {
        if (i < 3) wb.Worksheets(1).Rows(i + 10).Insert();
        for (int c = 2; c <= 7; ++c)
            wb.Worksheets(1).Cells(i + 10, c) = std::to_string(100 * i + c);
    }
    auto back = save_and_reload(wb, dir);
    const office::excel::Worksheet& t = back->Worksheets(1);
    for (int r = 11; r <= 13; ++r) {
        EXPECT_EQ(t.text(r, 2), std::to_string(100 * (r - 10) + 2));
        EXPECT_TRUE(boxed(t, ("B" + std::to_string(r)).c_str()));
        EXPECT_TRUE(boxed(t, ("G" + std::to_string(r)).c_str()));
    }
    EXPECT_EQ(t.text(14, 6), "30.00");
    EXPECT_EQ(t.text(14, 7), "300.00");
    EXPECT_NE(t.text(14, 2), "");  // the totals caption moved with its row
}

TEST_F(ExcelTemplate, Mivo9PurchaseHasASummarySheetAndADetailSheet) {
    office::excel::Workbook& wb = add("\\Shared\\mivo9.run");
    ASSERT_GE(wb.worksheet_count(), 2);
    office::excel::Worksheet& s = wb.Worksheets(1);
    expect_free(
        s, {"C5", "F5", "C6", "F6", "C7", "B13", "C13", "D13", "E13", "F13", "D14", "E14", "F14"});
    expect_caption(s, {"B5", "E5", "B6", "E6", "B7", "B12", "F12", "B14"});
    expect_report_fonts(wb, s, "B3", "B5");
    office::excel::Worksheet& d = wb.Worksheets(2);
    expect_caption(d, {"A3", "B3", "C3", "D3", "E3", "F3"});
    for (int r = 4; r <= 40; ++r)
        for (int c = 1; c <= 6; ++c) EXPECT_EQ(d.text(r, c), "") << r << "," << c;

    // The detail of codes A, A, B as the export writes it: borders a3:f11, shading a6:f7, a9:f10.
    TempDir dir;
    const char* lines[][6] = {{"A", "玉米", "1.00", "吨", "1500.00", "2003-03-05"},
                              {"", "", "2.00", "吨", "1500.00", "2003-03-06"},
                              {"", "购入量(吨)", "3.00", "购入费用", "4500.00", ""},
                              {"", "库存量(吨)", "7", "", "", ""},
                              {"B", "豆粕", "1.00", "吨", "3000.00", "2003-03-07"},
                              {"", "购入量(吨)", "1.00", "购入费用", "3000.00", ""},
                              {"", "库存量(吨)", "12.5", "", "", ""},
                              {"", "总购入量(吨)", "4.00", "总购入费用", "7500.00", ""}};
    for (int l = 0; l < 8; ++l)
        for (int c = 0; c < 6; ++c)
            if (*lines[l][c]) wb.Worksheets(2).Cells(4 + l, c + 1) = lines[l][c];
    for (int i = 7; i <= 12; ++i) wb.Worksheets(2).Range("a3:f11").Borders(i).LineStyle = 1;
    wb.Worksheets(2).Range("a6:f7").Interior().ColorIndex = 19;
    wb.Worksheets(2).Range("a9:f10").Interior().ColorIndex = 19;
    auto back = save_and_reload(wb, dir);
    const office::excel::Worksheet& t = back->Worksheets(2);
    EXPECT_EQ(t.text(8, 2), "豆粕");
    for (const char* c : {"A3", "F3", "A4", "C8", "F11"}) EXPECT_TRUE(boxed(t, c)) << c;
    EXPECT_FALSE(boxed(t, "A12"));
    for (int r : {6, 7, 9, 10}) EXPECT_EQ(t.fill_color_index(r, 1), 19) << r;
    for (int r : {4, 5, 8, 11}) EXPECT_EQ(t.fill_color_index(r, 6), std::nullopt) << r;
    // The headings of row 3 keep their own look inside the bordered block.
    EXPECT_TRUE(back->styles().font_bold(t.style_of(3, 1)));
}

TEST_F(ExcelTemplate, Mivo10UsageHasItsDataRowAndTotalLine) {
    office::excel::Workbook& wb = add("\\Shared\\mivo10.run");
    office::excel::Worksheet& s = wb.Worksheets(1);
    expect_free(s, {"C5", "G5", "C6", "F6", "C7", "B12", "C12", "D12", "E12", "F12", "G12", "F13"});
    expect_caption(s, {"B5", "F5", "B6", "E6", "B7", "B11", "G11", "B13"});
    expect_report_fonts(wb, s, "B3", "B5");
    s.Rows(12).Insert();
    EXPECT_TRUE(boxed(s, "B12"));
    EXPECT_NE(s.text(14, 2), "");  // the total line moved under the last data row
    expect_free(s, {"F14"});
}

TEST_F(ExcelTemplate, Mivo11ProductionHasItsDataRowAndWhatFollowsMovesDown) {
    office::excel::Workbook& wb = add("\\Shared\\mivo11.run");
    office::excel::Worksheet& s = wb.Worksheets(1);
    expect_free(
        s, {"C5", "G5", "C6", "G6", "C7", "B13", "C13", "D13", "E13", "F13", "G13", "H13", "I13"});
    expect_caption(s, {"B5", "F5", "B6", "F6", "B7", "B12", "I12"});
    expect_report_fonts(wb, s, "B3", "B5");
    const std::string below = s.text(15, 2);
    ASSERT_NE(below, "");
    s.Rows(13).Insert();
    s.Rows(14).Insert();
    EXPECT_TRUE(boxed(s, "I13") && boxed(s, "I14") && boxed(s, "I15"));
    EXPECT_EQ(s.text(17, 2), below);
}

TEST_F(ExcelTemplate, Mivo12PurchaseStatisticsHasDataRow12AndSummaryRow13) {
    // The export spells the folder in lower case.
    office::excel::Workbook& wb = add("\\shared\\mivo12.run");
    office::excel::Worksheet& s = wb.Worksheets(1);
    expect_free(s, {"C5", "G5", "C6", "F6", "C7", "B12", "C12", "D12", "E12", "F12", "G12", "H12",
                    "C13", "E13", "G13"});
    expect_caption(s, {"B5", "F5", "B6", "E6", "B7", "B11", "H11"});
    expect_report_fonts(wb, s, "B3", "B5");
    s.Cells(13, 2) = "平均价格(吨):";
    s.Rows(12).Insert();
    EXPECT_EQ(s.text(14, 2), "平均价格(吨):");
    EXPECT_TRUE(boxed(s, "B12") && boxed(s, "H13"));
}

TEST_F(ExcelTemplate, Mivo13ProductionSheetReportHasFourSectionSheets) {
    office::excel::Workbook& wb = add("\\Shared\\mivo13.run");
    ASSERT_GE(wb.worksheet_count(), 4);
    const char* names[] = {"大宗料", "小宗料", "品名", "营养素"};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        office::excel::Worksheet& s = wb.Worksheets(n);
        EXPECT_EQ(s.Name(), names[n - 1]);
        expect_free(s, {"C5", "D8", "E8", "F8", "G8", "H8", "I8", "J8"});
        expect_caption(s, {"B5", "B8", "C8"});
        expect_report_fonts(wb, s, "B2", "B5");
        const int first_free = n == 3 ? 17 : 9;
        for (int r = 9; r <= 60; ++r)
            for (int c = (r < first_free ? 4 : 2); c <= 10; ++c)
                EXPECT_EQ(s.text(r, c), "") << r << "," << c;
    }
    const office::excel::Worksheet& costs = wb.Worksheets(3);
    const char* items[][2] = {{"盘重和", "kg"},      {"盘价", "元/盘"},     {"吨价", "元/吨"},
                              {"生产费用", "元/吨"}, {"其它费用", "元/吨"}, {"总成本", "元/吨"},
                              {"销价", "元/吨"},     {"利润", "元/吨"}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(costs.text(9 + i, 2), items[i][0]);
        EXPECT_EQ(costs.text(9 + i, 3), items[i][1]);
    }
}

TEST_F(ExcelTemplate, Mivo13BulkSheetTakesTwoSchemesTenRowsAndThreeTotals) {
    // The bulk-ingredient sheet as the export fills it: two schemes, 10 bulk ingredients and 3
    // total rows; the border block is b8:e21 and the labels sit beside the totals.
    office::excel::Workbook& wb = add("\\Shared\\mivo13.run");
    const std::string b8 = wb.Worksheets(1).text(8, 2), c8 = wb.Worksheets(1).text(8, 3);
    wb.Worksheets(1).Cells(5, 3) = "2026.12.21";
    wb.Worksheets(1).Cells(8, 4) = "猪料";
    wb.Worksheets(1).Cells(8, 5) = "鸡料";
    int r = 8;
    for (int i = 1; i <= 10; ++i) {
        ++r;
        wb.Worksheets(1).Cells(r, 2) = "原料" + std::to_string(i);
        wb.Worksheets(1).Cells(r, 3) = "1500.00";
        wb.Worksheets(1).Cells(r, 4) = "12.";
        wb.Worksheets(1).Cells(r, 5) = "-";
    }
    wb.Worksheets(1).Cells(r + 1, 2) = "小宗料";
    wb.Worksheets(1).Cells(r + 2, 2) = "大宗料";
    wb.Worksheets(1).Cells(r + 3, 2) = "盘重和";
    for (int t = 1; t <= 3; ++t) {
        ++r;
        wb.Worksheets(1).Cells(r, 4) = "100.";
        wb.Worksheets(1).Cells(r, 5) = "100.";
    }
    std::string range = "b8:";
    range += static_cast<char>(99 + 2);
    range += std::to_string(r);
    ASSERT_EQ(range, "b8:e21");
    for (int i = 7; i <= 12; ++i) wb.Worksheets(1).Range(range).Borders(i).LineStyle = 1;

    TempDir dir;
    auto back = save_and_reload(wb, dir);
    const office::excel::Worksheet& s = back->Worksheets(1);
    EXPECT_EQ(s.text(8, 2), b8);  // the template's captions stay inside the block
    EXPECT_EQ(s.text(8, 3), c8);
    EXPECT_EQ(s.text(21, 2), "盘重和");
    EXPECT_EQ(s.text(9, 4), "12.");
    for (const char* c : {"B8", "E8", "B21", "E21", "C15"}) EXPECT_TRUE(boxed(s, c)) << c;
    EXPECT_FALSE(boxed(s, "F9"));  // the header row D8:J8 is boxed by the template itself
    EXPECT_FALSE(boxed(s, "B22"));
    // The header row keeps its bold captions; the written figures keep the column's font.
    EXPECT_TRUE(back->styles().font_bold(s.style_of(8, 4)));
    EXPECT_EQ(back->styles().font_name(s.style_of(9, 4)), "Arial");
}

TEST_F(ExcelTemplate, EveryTemplateIsACompletePackageUnderItsExportsName) {
    for (const char* rel :
         {"\\Shared\\Mivo8.run", "\\Shared\\mivo9.run", "\\Shared\\mivo10.run",
          "\\Shared\\mivo11.run", "\\shared\\mivo12.run", "\\Shared\\mivo13.run"}) {
        SCOPED_TRACE(rel);
        office::excel::Workbook& wb = add(rel);
        EXPECT_TRUE(wb.package().has_part("_rels/.rels"));
        EXPECT_NE(wb.package().part("[Content_Types].xml").find("template.main+xml"),
                  std::string::npos);
        EXPECT_GE(wb.worksheet_count(), 1);
    }
}
