// The purchase report as an Excel workbook from its template, read back cell by cell: the
// header and the summary on the first sheet, the detail on the second with its borders and the
// shading of the subtotal lines; where rows are inserted; an empty detail; the progress shown.

#include <gtest/gtest.h>

#include "tests/reports/purchase/purchase_fixture.h"

namespace app::testing {
namespace {

using office::excel::Worksheet;

// The texts of columns first..last of a sheet row.
Cells row_texts(const Worksheet& s, int row, int first, int last) {
    Cells out;
    for (int c = first; c <= last; ++c) out.push_back(s.text(row, c));
    return out;
}

bool bordered(const Worksheet& s, int row, int col) {
    const office::excel::CellBorder b = s.border(row, col);
    return !b.left.empty() && !b.right.empty() && !b.top.empty() && !b.bottom.empty();
}

class PurchaseExcel : public PurchaseFixture {
  protected:
    std::unique_ptr<office::excel::Workbook> save(w_invent_matall& w) {
        const std::string f = file("采购.xls");
        EXPECT_EQ(w.savexlsfile(w.dw_1, f), 1);
        expect_run_ended();
        EXPECT_TRUE(services->boxes.empty());
        return office::excel::load_workbook_file(f);
    }
    // A third raw material, bought once in the period: 4 t at 1900.
    void third_material() {
        raw_material(103, "麸皮", "FP03", 3);
        purchase(103, "麸皮", "吨", 1900, 4, {2026, 12, 6});
    }
    static std::unique_ptr<office::excel::Workbook> template_book(const std::string& workdir) {
        return office::excel::load_workbook_file(workdir + "/Shared/mivo9.run");
    }
};

TEST_F(PurchaseExcel, EveryCellOfBothSheets) {
    standard_records();
    w_invent_matall& w = open();
    const auto book = save(w);
    EXPECT_EQ(progress.texts,
              progress_texts({{"正在填写原料采购数据", 2}, {"正在填写原料采购详细数据", 3}}));

    const Worksheet& s = book->worksheet(1);
    EXPECT_EQ(s.text(1, 3), "饲料配方生产管理系统");
    EXPECT_EQ(s.text(5, 3), kPlant);
    EXPECT_EQ(s.text(5, 6), "张工");
    EXPECT_EQ(s.text(6, 3), "2026-12-01");
    EXPECT_EQ(s.text(6, 6), "2026-12-21");
    EXPECT_EQ(s.text(7, 3), "2026-12-21");
    EXPECT_EQ(s.text(5, 2), "厂名：") << "the template's labels stay";
    EXPECT_EQ(row_texts(s, 12, 2, 6),
              (Cells{"编号", "原料名称", "购入量(吨)", "购入费用", "库存(吨)"}));
    EXPECT_EQ(row_texts(s, 13, 2, 6), kSummaryLines[0]);
    EXPECT_EQ(row_texts(s, 14, 2, 6), kSummaryLines[1]);
    EXPECT_EQ(row_texts(s, 15, 2, 6), (Cells{"合计", "", "33.00", "76300.00", "69.5"}));
    EXPECT_EQ(row_texts(s, 16, 1, 6), Cells(6, ""));
    EXPECT_EQ(s.text(13, 1), "");

    const Worksheet& d = book->worksheet(2);
    EXPECT_EQ(row_texts(d, 3, 1, 6),
              (Cells{"编号", "原料名称", "购入量", "单位", "单价", "购入日期"}));
    for (size_t i = 0; i < kDetailLines.size(); ++i) {
        Cells want = kDetailLines[i];
        want.resize(6);
        EXPECT_EQ(row_texts(d, static_cast<int>(4 + i), 1, 6), want) << "row " << 4 + i;
    }
    EXPECT_EQ(row_texts(d, 12, 1, 6), Cells(6, ""));
    // Borders over a3:f11, the subtotal lines filled with colour 19, the other cells' fills the
    // template's (its heading row's).
    const auto blank = template_book(ctx->theworkingdirect);
    for (int r = 1; r <= 13; ++r) {
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            const bool inside = r >= 3 && r <= 11 && c <= 6;
            EXPECT_EQ(bordered(d, r, c), inside);
            const bool shaded = (r == 6 || r == 7 || r == 9 || r == 10) && c <= 6;
            EXPECT_EQ(d.fill_color_index(r, c),
                      shaded ? std::optional<int>(19) : blank->worksheet(2).fill_color_index(r, c));
        }
    }
}

// The summary's lines follow each other from row 13 and the totals row follows the last: rows
// are inserted for all lines but the last, whichever rows the repeat skip leaves out.
TEST_F(PurchaseExcel, TheTotalsRowFollowsTheLastSummaryLine) {
    standard_records();
    third_material();
    struct Case {
        const char* name;
        std::vector<int64_t> codes;  // of the summary's rows; empty: only row 1 is kept
        Cells ecodes;                // the lines' code texts from row 13
    } cases[] = {
        {"three codes", {101, 102, 103}, {"YM01", "DP02", "FP03"}},
        {"A A B", {101, 101, 103}, {"YM01", "FP03"}},
        {"A B B", {101, 102, 102}, {"YM01", "DP02"}},
        {"one row", {}, {"YM01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w_invent_matall& w = open();
        dw::Grid& cwx = child(w, "cwx");
        ASSERT_EQ(cwx.RowCount(), 3);
        for (size_t i = 0; i < c.codes.size(); ++i)
            cwx.SetItem(static_cast<long>(i + 1), "material_code", c.codes[i]);
        if (c.codes.empty()) cwx.RowsDiscard(2, 3, dw::Buffer::Primary);
        const auto book = save(w);
        const Worksheet& s = book->worksheet(1);
        const int n = static_cast<int>(c.ecodes.size());
        for (int i = 0; i < n; ++i) EXPECT_EQ(s.text(13 + i, 2), c.ecodes[i]);
        EXPECT_EQ(s.text(13 + n, 2), "合计");
        EXPECT_EQ(s.text(13 + n, 4), c.codes.empty() ? "25.00" : "37.00");
        EXPECT_EQ(row_texts(s, 14 + n, 1, 6), Cells(6, ""));
        ctx->runtime.Close(w);
    }
}

TEST_F(PurchaseExcel, EqualCodesApartMakeThreeGroups) {
    standard_records();
    w_invent_matall& w = open();
    dw::Grid& cwy = child(w, "cwy");
    cwy.SetItem(2, "material_code", int64_t{102});
    cwy.SetItem(3, "material_code", int64_t{101});  // A, B, A
    const auto book = save(w);
    const Worksheet& d = book->worksheet(2);
    EXPECT_EQ(row_texts(d, 4, 1, 6),
              (Cells{"YM01", "玉米", "20.00", "吨", "1850.00", "2026-12-03"}));
    EXPECT_EQ(row_texts(d, 5, 1, 5), (Cells{"", "购入量(吨)", "20.00", "购入费用", "37000.00"}));
    EXPECT_EQ(row_texts(d, 6, 1, 3), (Cells{"", "库存量(吨)", "57"}));
    EXPECT_EQ(row_texts(d, 7, 1, 6),
              (Cells{"YM01", "玉米", "5000.00", "千克", "2.10", "2026-12-10"}));
    EXPECT_EQ(row_texts(d, 8, 1, 5), (Cells{"", "购入量(吨)", "5.00", "购入费用", "10500.00"}));
    EXPECT_EQ(row_texts(d, 10, 1, 6),
              (Cells{"DP02", "豆粕", "8.00", "吨", "3600.00", "2026-12-05"}));
    EXPECT_EQ(row_texts(d, 11, 1, 5), (Cells{"", "购入量(吨)", "8.00", "购入费用", "28800.00"}));
    EXPECT_EQ(row_texts(d, 13, 1, 5),
              (Cells{"", "总购入量(吨)", "33.00", "总购入费用", "76300.00"}));
    for (int r = 4; r <= 14; ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        EXPECT_EQ(bordered(d, r, 1), r <= 13);
        const bool shaded = r == 5 || r == 6 || r == 8 || r == 9 || r == 11 || r == 12;
        EXPECT_EQ(d.fill_color_index(r, 6), shaded ? std::optional<int>(19) : std::nullopt);
    }
}

TEST_F(PurchaseExcel, AnEmptyDetailLeavesTheSecondSheetAsTheTemplateHasIt) {
    standard_records();
    w_invent_matall& w = open();
    child(w, "cwy").Reset();
    const auto book = save(w);
    EXPECT_EQ(progress.texts, progress_texts({{"正在填写原料采购数据", 2}}));
    const auto blank = template_book(ctx->theworkingdirect);
    const Worksheet& d = book->worksheet(2);
    const Worksheet& t = blank->worksheet(2);
    for (int r = 1; r <= 12; ++r) {
        for (int c = 1; c <= 7; ++c) {
            SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
            EXPECT_EQ(d.text(r, c), t.text(r, c));
            EXPECT_EQ(d.border(r, c), t.border(r, c));
            EXPECT_EQ(d.fill_color_index(r, c), t.fill_color_index(r, c));
        }
    }
    EXPECT_EQ(book->worksheet(1).text(13, 2), "YM01");
}

TEST_F(PurchaseExcel, AnEmptySummaryLeavesItsRowsAsTheTemplateHasThem) {
    standard_records();
    w_invent_matall& w = open();
    child(w, "cwx").Reset();
    const auto book = save(w);
    EXPECT_EQ(progress.texts, progress_texts({{"正在填写原料采购详细数据", 3}}));
    const Worksheet& s = book->worksheet(1);
    EXPECT_EQ(row_texts(s, 13, 2, 6), Cells(5, ""));
    EXPECT_EQ(row_texts(s, 14, 2, 6), (Cells{"合计", "", "", "", ""}));
    EXPECT_EQ(s.text(5, 3), kPlant);
    EXPECT_EQ(book->worksheet(2).text(4, 1), "YM01");
}

}  // namespace
}  // namespace app::testing
