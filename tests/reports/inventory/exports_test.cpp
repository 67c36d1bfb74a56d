// The inventory report's three exports over 0, 1, 2, 3 and 5 raw materials, each file read back
// cell by cell: the Word document built from tables, the Excel workbook from its template and
// the Word document from its template; what the progress window showed; the user's clipboard.

#include <gtest/gtest.h>

#include "tests/reports/inventory/inventory_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using Cells = std::vector<std::string>;

using test_support::table_rows;

// A raw material's six texts as the exports write them.
Cells stock_cells(const Stock& s) {
    return {std::to_string(s.code), s.name, s.unit, s.price_text, s.val_text, s.value_text};
}

class InventoryExports : public InventoryFixture, public ::testing::WithParamInterface<int> {
  protected:
    int n() const { return GetParam(); }
    std::vector<std::string> progress_shown(const char* title, bool always) const {
        return test_support::progress_texts(title, n(), always);
    }
};

TEST_P(InventoryExports, TableBuiltWord) {
    stock(n());
    w_inven_brow& w = open();
    const std::string f = file("库存.doc");
    w.savedocfile1(w.dw_1, f);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_TRUE(services->clipboard_sets.empty()) << "the user's clipboard is never touched";
    EXPECT_EQ(progress.texts, progress_shown("正在填写原料数据", false));

    DocumentModel m = word_file(f);
    const test_support::TableBuiltDocument d = test_support::read_table_built(m);
    EXPECT_EQ(d.title, (Cells{"饲料配方生产管理系统", "原料库存报表"}));
    EXPECT_EQ(d.info, (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                          {"配方日期：", "2026-12-21", "", ""}}));
    // The heading row, the raw materials and the total line.
    if (n() == 0) {
        EXPECT_TRUE(d.rows.empty());
        return;
    }
    std::vector<Cells> want{{"编号", "原料名称", "单位", "库存价格", "库存", "原料价值"}};
    for (int i = 0; i < n(); ++i) want.push_back(stock_cells(kStocks[i]));
    const auto [val, value] = totals_of(n());
    want.push_back({"", "总计", "吨", "", val, value});
    EXPECT_EQ(d.rows, want);
}

TEST_P(InventoryExports, ExcelFromItsTemplate) {
    stock(n());
    w_inven_brow& w = open();
    const std::string f = file("库存.xls");
    EXPECT_EQ(w.savexlsfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown("正在填写原料采购数据", false));

    const auto book = office::excel::load_workbook_file(f);
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(1, 3), "饲料配方生产管理系统");
    EXPECT_EQ(s.text(5, 3), kPlant);
    EXPECT_EQ(s.text(5, 7), "张工");
    EXPECT_EQ(s.text(6, 3), "2026-12-21");
    // The template's labels stay where they were.
    EXPECT_EQ(s.text(5, 2), "厂名：");
    EXPECT_EQ(s.text(10, 2), "编号");
    for (int i = 0; i < n(); ++i) {
        Cells row;
        for (int c = 2; c <= 7; ++c) row.push_back(s.text(11 + i, c));
        EXPECT_EQ(row, stock_cells(kStocks[i])) << "row " << 11 + i;
    }
    // The totals row follows the last raw material; with none or one it is the template's row 12.
    const int totals = 11 + std::max(n(), 1);
    const auto [val, value] = totals_of(n());
    EXPECT_EQ(s.text(totals, 2), "合计");
    EXPECT_EQ(s.text(totals, 6), val);
    EXPECT_EQ(s.text(totals, 7), value);
    EXPECT_EQ(s.text(totals + 1, 2), "");
}

TEST_P(InventoryExports, WordFromItsTemplate) {
    stock(n());
    w_inven_brow& w = open();
    const std::string f = file("库存模板.doc");
    EXPECT_EQ(w.savedocfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown("正在填写原料数据", true));

    DocumentModel m = word_file(f);
    EXPECT_EQ(std::get<office::word::Paragraph>(m.body.at(0)).text(), "饲料配方生产管理系统");
    EXPECT_EQ(table_rows(*m.table(1)), (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"}}));
    const std::vector<Cells> rows = table_rows(*m.table(2));
    // The heading, the template's rows for two raw materials (the first of seven cells), a row
    // opened for every further one, and the total row.
    ASSERT_EQ(rows.size(), 4u + std::max(n() - 2, 0));
    EXPECT_EQ(rows.front(),
              (Cells{"原料编码", "原料名称", "单位", "库存单价(元)", "库存量", "库存金额(元)"}));
    for (int i = 0; i < std::max(n(), 2); ++i) {
        Cells row = rows[1 + i];
        if (i == 0) {
            ASSERT_EQ(row.size(), 7u);
            EXPECT_EQ(row.back(), "");
            row.pop_back();
        }
        EXPECT_EQ(row, i < n() ? stock_cells(kStocks[i]) : Cells(6, "")) << "raw material " << i + 1;
    }
    const auto [val, value] = totals_of(n());
    EXPECT_EQ(rows.back(), (Cells{"合计", "", "", val, value}));
}

INSTANTIATE_TEST_SUITE_P(Rows, InventoryExports, ::testing::Values(0, 1, 2, 3, 5),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_rows";
                         });

}  // namespace
}  // namespace app::testing
