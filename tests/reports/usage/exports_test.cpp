// The usage report's three exports over 0, 1, 2 and 3 usage records, each file read back cell
// by cell: the Word document built from tables, the Excel workbook from its template and the
// Word document from its template; what the progress window showed; Word shown or hidden while
// it fills; the user's clipboard.

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/reports/usage/usage_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using Cells = std::vector<std::string>;
using test_support::table_rows;
using test_support::WatchedProgress;

// A record's six texts as the table-built Word and the Excel exports write them (the code text
// first) and as the template Word export writes them (the numeric code first).
Cells use_cells(const Use& u) {
    return {u.ecode, u.name, u.unit, u.price_text, u.val_text, u.date};
}
Cells template_cells(const Use& u) {
    return {std::to_string(u.code), u.name, u.unit, u.price_text, u.val_text, u.date};
}

class UsageExports : public UsageFixture, public ::testing::WithParamInterface<int> {
  protected:
    int n() const { return GetParam(); }
    std::vector<std::string> progress_shown(bool always) const {
        return test_support::progress_texts("正在填写原料数据", n(), always);
    }
};

TEST_P(UsageExports, TableBuiltWord) {
    uses(n());
    w_invent_matall_1& w = open();
    const std::string f = file("使用.doc");
    w.savedocfile1(w.dw_1, f);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_TRUE(services->clipboard_sets.empty()) << "the user's clipboard is never touched";
    EXPECT_EQ(progress.texts, progress_shown(false));

    DocumentModel m = word_file(f);
    const test_support::TableBuiltDocument d = test_support::read_table_built(m);
    EXPECT_EQ(d.title, (Cells{"饲料配方生产管理系统", "原料使用报表"}));
    // The period as the report shows it and the day of the export.
    EXPECT_EQ(d.info, (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                          {"开始日期：", "2003-03-01", "结束日期：", "2003-03-31"},
                                          {"配方日期：", "2026-12-21", "", ""}}));
    // The heading row, the records and the total line under 用量.
    if (n() == 0) {
        EXPECT_TRUE(d.rows.empty()) << "title and information only";
        return;
    }
    std::vector<Cells> want{{"编号", "原料名称", "单位", "价格", "用量", "日期"}};
    for (int i = 0; i < n(); ++i) want.push_back(use_cells(kUses[i]));
    want.push_back({"", "", "", "", total_of(n()), ""});
    EXPECT_EQ(d.rows, want);
}

TEST_P(UsageExports, ExcelFromItsTemplate) {
    uses(n());
    w_invent_matall_1& w = open();
    const std::string f = file("使用.xls");
    EXPECT_EQ(w.savexlsfile(w.dw_1, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());
    EXPECT_EQ(progress.texts, progress_shown(false));

    const auto book = office::excel::load_workbook_file(f);
    const auto& s = book->worksheet(1);
    EXPECT_EQ(s.text(1, 3), "饲料配方生产管理系统");
    EXPECT_EQ(s.text(5, 3), kPlant);
    EXPECT_EQ(s.text(5, 7), "张工");
    EXPECT_EQ(s.text(6, 3), "2003-03-01");
    EXPECT_EQ(s.text(6, 6), "2003-03-31");  // the end date in F6, under the maker's label
    EXPECT_EQ(s.text(6, 7), "");
    EXPECT_EQ(s.text(7, 3), "2026-12-21");
    // The template's labels stay where they were.
    EXPECT_EQ(s.text(5, 2), "厂名：");
    EXPECT_EQ(s.text(11, 2), "编号");
    for (int i = 0; i < n(); ++i) {
        Cells row;
        for (int c = 2; c <= 7; ++c) row.push_back(s.text(12 + i, c));
        EXPECT_EQ(row, use_cells(kUses[i])) << "row " << 12 + i;
        EXPECT_EQ(s.text(12 + i, 1), "");
    }
    // The template's total row follows the last record; the total only when there are rows.
    const int total_row = 12 + std::max(n(), 1);
    EXPECT_EQ(s.text(total_row, 2), "用量合计");
    EXPECT_EQ(s.text(total_row, 6), n() > 0 ? total_of(n()) : "");
    EXPECT_EQ(s.text(total_row + 1, 2), "");
    if (n() == 0) {
        for (int c = 2; c <= 7; ++c) EXPECT_EQ(s.text(12, c), "") << "the prepared row " << c;
    }
}

TEST_P(UsageExports, WordFromItsTemplateShownWhileItFills) {
    uses(n());
    w_invent_matall_1& w = open();
    WatchedProgress watched(*ctx);
    ctx->runtime.set_observer(&watched);
    const std::string f = file("使用模板.doc");
    EXPECT_EQ(w.savedocfile(w.dw_1, f), 1);
    ctx->runtime.set_observer(&progress);
    EXPECT_EQ(watched.texts, progress_shown(true));
    EXPECT_FALSE(watched.word_visible.empty());
    EXPECT_EQ(watched.word_visible, std::vector<bool>(watched.word_visible.size(), true))
        << "Word shows from the connection on";
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());

    DocumentModel m = word_file(f);
    EXPECT_EQ(std::get<office::word::Paragraph>(m.body.at(0)).text(), "饲料配方生产管理系统");
    EXPECT_EQ(std::get<office::word::Paragraph>(m.body.at(1)).text(), "原料使用报表");
    EXPECT_EQ(table_rows(*m.table(1)),
              (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                  {"开始日期：", "2003-03-01", "结束日期：", "2003-03-31"}}));
    // The heading, the template's two prepared rows (a record leaves the second empty), a row
    // opened for every further record, and no total line.
    const std::vector<Cells> rows = table_rows(*m.table(2));
    std::vector<Cells> want{{"编号", "原料名称", "单位", "价格", "用量", "日期"}};
    for (int i = 0; i < std::max(n(), 2); ++i)
        want.push_back(i < n() ? template_cells(kUses[i]) : Cells(6, ""));
    EXPECT_EQ(rows, want);
}

INSTANTIATE_TEST_SUITE_P(Rows, UsageExports, ::testing::Values(0, 1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& p) {
                             return std::to_string(p.param) + "_rows";
                         });

}  // namespace
}  // namespace app::testing
