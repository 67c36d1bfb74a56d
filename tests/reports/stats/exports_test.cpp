// The purchase statistics report's three exports over 0 to 3 purchases, each saved file read
// back cell by cell: the Word document built from tables, the Excel workbook from its template
// and the Word document from its template; what the progress window showed.

#include <gtest/gtest.h>

#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using Cells = std::vector<std::string>;

using test_support::table_rows;

class StatsExports : public StatsFixture, public ::testing::WithParamInterface<int> {
  protected:
    int n() const { return GetParam(); }
    std::vector<std::string> progress_shown(bool always) const {
        return test_support::progress_texts("正在填写原料采购数据", n(), always);
    }
    w_inventmat_graph_broz& report() {
        purchases(n());
        w_inventmat_graph_broz& w = open_report();
        progress.texts.clear();
        return w;
    }
};

TEST_P(StatsExports, TableBuiltWord) {
    w_inventmat_graph_broz& w = report();
    const std::string f = file("采购统计.doc");
    w.savedocfile1(w.dw_1, f);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_TRUE(services->clipboard_sets.empty()) << "the user's clipboard is never touched";
    EXPECT_EQ(progress.texts, progress_shown(false));

    DocumentModel m = word_file(f);
    const test_support::TableBuiltDocument d = test_support::read_table_built(m);
    EXPECT_EQ(d.title, (Cells{"饲料配方生产管理系统", "原料采购统计分析报表"}));
    EXPECT_EQ(d.info, (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                          {"开始日期：", "2026-11-01", "结束日期：", "2026-12-21"},
                                          {"配方日期：", "2026-12-21", "", ""}}));
    // The value columns are left-aligned.
    EXPECT_EQ(m.table(1)->rows[1].cells[1].paragraphs[0].alignment, office::word::Alignment::Left);

    // The heading row, the purchases and the summary line.
    if (n() == 0) {
        EXPECT_TRUE(d.rows.empty()) << "no purchases: the title and the information table only";
        return;
    }
    std::vector<Cells> want{{"编号", "原料名称", "单位", "购入价格", "购入量", "价格", "购入日期"}};
    for (int i = 0; i < n(); ++i) want.push_back(purchase_cells(kCornPurchases[i]));
    const Summary s = summary_of(n());
    want.push_back({"平均价格(吨):", s.average, "总购入量(吨):", s.quantity, "总价值:", s.value});
    EXPECT_EQ(d.rows, want);
}

TEST_P(StatsExports, ExcelFromItsTemplate) {
    w_inventmat_graph_broz& w = report();
    const std::string f = file("采购统计.xls");
    EXPECT_EQ(w.savexlsfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown(false));

    const auto book = office::excel::load_workbook_file(f);
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(1, 3), "饲料配方生产管理系统");
    EXPECT_EQ(s.text(5, 3), kPlant);
    EXPECT_EQ(s.text(5, 7), "张工");
    EXPECT_EQ(s.text(6, 3), "2026-11-01");
    EXPECT_EQ(s.text(6, 6), "2026-12-21");
    EXPECT_EQ(s.text(7, 3), "2026-12-21");
    // The template's labels stay where they were.
    EXPECT_EQ(s.text(5, 2), "厂名：");
    EXPECT_EQ(s.text(6, 5), "终止日期：");
    EXPECT_EQ(s.text(11, 2), "编号");
    for (int i = 0; i < n(); ++i) {
        Cells row;
        for (int c = 2; c <= 8; ++c) row.push_back(s.text(12 + i, c));
        EXPECT_EQ(row, purchase_cells(kCornPurchases[i])) << "row " << 12 + i;
    }
    // The summary row follows the last purchase; without purchases the template's rows 12 and
    // 13 stay as they are.
    Cells summary;
    const int at = n() == 0 ? 13 : 12 + n();
    for (int c = 2; c <= 7; ++c) summary.push_back(s.text(at, c));
    if (n() == 0) {
        EXPECT_EQ(summary, (Cells{"平均价格:", "", "总购入量:", "", "总价值:", ""}));
        for (int c = 2; c <= 8; ++c) EXPECT_EQ(s.text(12, c), "");
    } else {
        const Summary v = summary_of(n());
        EXPECT_EQ(summary, (Cells{"平均价格(吨):", v.average, "总购入量(吨):", v.quantity,
                                  "总价值:", v.value}));
    }
    EXPECT_EQ(s.text(at + 1, 2), "");
}

TEST_P(StatsExports, WordFromItsTemplate) {
    w_inventmat_graph_broz& w = report();
    const std::string f = file("采购统计模板.doc");
    EXPECT_EQ(w.savedocfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown(true));

    DocumentModel m = word_file(f);
    EXPECT_EQ(std::get<office::word::Paragraph>(m.body.at(0)).text(), "饲料配方生产管理系统");
    EXPECT_EQ(table_rows(*m.table(1)),
              (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                  {"开始日期：", "2026-11-01", "结束日期：", "2026-12-21"}}));
    const std::vector<Cells> rows = table_rows(*m.table(2));
    // The heading, the template's rows for two purchases, a row opened for every further one,
    // and the summary row.
    ASSERT_EQ(rows.size(), 4u + std::max(n() - 2, 0));
    EXPECT_EQ(rows.front(),
              (Cells{"编号", "原料名称", "单位", "购入价格", "购入量", "购入费用", "购入日期"}));
    for (int i = 0; i < std::max(n(), 2); ++i) {
        // The code column shows the code number.
        Cells want = Cells(7, "");
        if (i < n()) {
            want = purchase_cells(kCornPurchases[i]);
            want[0] = std::to_string(kCorn);
        }
        EXPECT_EQ(rows[1 + i], want) << "purchase " << i + 1;
    }
    const Summary s = summary_of(n());
    EXPECT_EQ(rows.back(), n() == 0 ? Cells(6, "")
                                    : (Cells{"平均价格(吨):", s.average,
                                             "总购入量(吨):", s.quantity, "总价值:", s.value}));
}

INSTANTIATE_TEST_SUITE_P(Purchases, StatsExports, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_purchases";
                         });

}  // namespace
}  // namespace app::testing
