// The production report's three exports over 0, 1, 2 and 3 records, each file read back cell by
// cell: the Word document built from tables, the Excel workbook from its template and the Word
// document from its template; what the progress window showed; Word hidden until the save.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/reports/production/production_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using Cells = std::vector<std::string>;

using test_support::table_rows;
using test_support::WatchedProgress;

class ProductionExports : public ProductionFixture, public ::testing::WithParamInterface<int> {
  protected:
    int n() const { return GetParam(); }
    std::vector<std::string> progress_shown(bool always) const {
        return test_support::progress_texts("正在填写方案数据", n(), always);
    }
};

TEST_P(ProductionExports, TableBuiltWord) {
    produce(n());
    w_invent_matall_2& w = open();
    const std::string f = file("生产.doc");
    w.savedocfile1(w.dw_1, f);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_TRUE(services->clipboard_sets.empty()) << "the user's clipboard is never touched";
    EXPECT_EQ(progress.texts, progress_shown(false));

    DocumentModel m = word_file(f);
    const test_support::TableBuiltDocument d = test_support::read_table_built(m);
    EXPECT_EQ(d.title, (Cells{"饲料配方生产管理系统", "配方生产报表"}));
    // The start date's label without a colon, the day of the export in the third row.
    EXPECT_EQ(d.info, (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                          {"开始日期", "2003-03-01", "结束日期：", "2003-03-31"},
                                          {"配方日期：", "2026-12-21", "", ""}}));
    // The heading row and the records, no total.
    if (n() == 0) {
        EXPECT_TRUE(d.rows.empty());
        return;
    }
    std::vector<Cells> want{
        {"方案名称", "单位", "盘重", "盘价", "盘数", "生产数量(吨)", "总盘价", "日期"}};
    for (int i = 0; i < n(); ++i) want.push_back(kRecords[i].texts);
    EXPECT_EQ(d.rows, want);
}

TEST_P(ProductionExports, ExcelFromItsTemplate) {
    produce(n());
    w_invent_matall_2& w = open();
    const std::string f = file("生产.xls");
    EXPECT_EQ(w.savexlsfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown(false));

    const auto book = office::excel::load_workbook_file(f);
    const auto& s = book->worksheet(1);
    // The end date under the formula maker, in G6.
    const std::pair<int, int> header[] = {{1, 3}, {5, 3}, {5, 7}, {6, 3}, {6, 7}, {7, 3}};
    Cells texts;
    for (const auto& [r, c] : header) texts.push_back(s.text(r, c));
    EXPECT_EQ(texts, (Cells{"饲料配方生产管理系统", kPlant, "张工", "2003-03-01", "2003-03-31",
                            "2026-12-21"}));
    // The template's labels and headings stay where they were.
    EXPECT_EQ(s.text(6, 6), "终止日期：");
    EXPECT_EQ(s.text(12, 2), "配方名称");
    EXPECT_EQ(s.text(12, 9), "生产日期");
    for (int i = 0; i < std::max(n(), 1); ++i) {
        Cells row;
        for (int c = 1; c <= 9; ++c) row.push_back(s.text(13 + i, c));
        Cells want(9, "");
        if (i < n())
            std::copy(kRecords[i].texts.begin(), kRecords[i].texts.end(), want.begin() + 1);
        EXPECT_EQ(row, want) << "row " << 13 + i;
    }
    // What the template has below its prepared row follows the last record.
    const int below = 13 + std::max(n(), 1);
    EXPECT_EQ(s.text(below, 2), "");
    EXPECT_EQ(s.text(below + 1, 2), "审核：");
}

TEST_P(ProductionExports, WordFromItsTemplateHiddenUntilSaved) {
    produce(n());
    w_invent_matall_2& w = open();
    WatchedProgress watched(*ctx);
    ctx->runtime.set_observer(&watched);
    const std::string f = file("生产模板.doc");
    EXPECT_EQ(w.savedocfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(watched.texts, progress_shown(true));
    EXPECT_EQ(watched.word_visible, std::vector<bool>(watched.word_visible.size(), false))
        << "Word stays hidden while the document is filled";
    EXPECT_FALSE(watched.word_visible.empty());
    ASSERT_EQ(ctx->office.word_started.size(), 1u);
    EXPECT_TRUE(ctx->office.word_started[0]->Visible) << "and shows the saved document";

    DocumentModel m = word_file(f);
    EXPECT_EQ(std::get<office::word::Paragraph>(m.body.at(0)).text(), "饲料配方生产管理系统");
    EXPECT_EQ(table_rows(*m.table(1)),
              (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                  {"开始日期：", "2003-03-01", "结束日期：", "2003-03-31"}}));
    // The heading, the template's rows for two records (one of them left empty with one
    // record), a row opened for every further one.
    const std::vector<Cells> rows = table_rows(*m.table(2));
    ASSERT_EQ(rows.size(), 1u + std::max(n(), 2));
    EXPECT_EQ(rows.front(), (Cells{"方案名称", "单位", "盘重", "盘价", "盘数", "生产数量(吨)",
                                   "总盘价", "日期"}));
    for (int i = 0; i < std::max(n(), 2); ++i)
        EXPECT_EQ(rows[1 + i], i < n() ? kRecords[i].texts : Cells(8, "")) << "record " << i + 1;
}

INSTANTIATE_TEST_SUITE_P(Rows, ProductionExports, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_rows";
                         });

}  // namespace
}  // namespace app::testing
