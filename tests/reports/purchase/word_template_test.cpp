// The purchase report as a Word document from its template, read back: the title line, table 1's
// values, the summary in table 2 with its totals always in the template's total row, the detail
// in table 3 above its closing row with the subtotal lines shaded and the grand total in red; an
// empty summary and an empty detail.

#include <gtest/gtest.h>

#include "platform/office/word.h"
#include "tests/reports/purchase/purchase_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using office::word::Paragraph;
using office::word::Table;

const Cells kTemplateSummaryHeadings = {"编号", "原料名称", "购入量(吨)", "购入费用", "库存量(吨)"};
const Cells kTemplateDetailHeadings = {"编号", "原料名称", "购入量",
                                       "单位", "购入价格", "购入日期"};
const Cells kClosingRow = {"注：购入量单位为吨，金额单位为元。"};

// The standard records as table 3 shows them: the numeric code in the first cell, every row six
// cells wide.
std::vector<Cells> detail_rows() {
    std::vector<Cells> rows;
    for (Cells c : kDetailLines) {
        if (c[0] == "YM01") c[0] = "101";
        if (c[0] == "DP02") c[0] = "102";
        c.resize(6);
        rows.push_back(std::move(c));
    }
    return rows;
}

class PurchaseWordTemplate : public PurchaseFixture {
  protected:
    DocumentModel save(w_invent_matall& w) {
        const std::string f = file("采购模板.doc");
        EXPECT_EQ(w.savedocfile(w.dw_1, f), 1);
        expect_run_ended();
        EXPECT_TRUE(services->boxes.empty());
        return word_file(f);
    }
    // Raw materials 103 and 104, bought once each in the period.
    void two_more_materials() {
        raw_material(103, "麸皮", "FP03", 3);
        raw_material(104, "鱼粉", "YF04", 0);
        purchase(103, "麸皮", "吨", 1900, 4, {2026, 12, 6});
        purchase(104, "鱼粉", "吨", 11500.25, 1, {2026, 12, 7});
    }
};

TEST_F(PurchaseWordTemplate, TheThreeTablesCellByCell) {
    standard_records();
    w_invent_matall& w = open();
    DocumentModel m = save(w);
    EXPECT_EQ(progress.texts,
              progress_texts({{"正在填写原料采购数据", 2}, {"正在填写原料采购详细数据", 3}}));

    EXPECT_EQ(std::get<Paragraph>(m.body.at(0)).text(), "饲料配方生产管理系统");
    EXPECT_EQ(std::get<Paragraph>(m.body.at(1)).text(), "原料采购报表");
    ASSERT_EQ(m.table_count(), 3u);
    EXPECT_EQ(table_rows(*m.table(1)),
              (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                  {"开始日期：", "2026-12-01", "结束日期：", "2026-12-21"}}));
    EXPECT_EQ(table_rows(*m.table(2)),
              (std::vector<Cells>{kTemplateSummaryHeadings,
                                  {"101", "玉米", "25.00", "47500.00", "57."},
                                  {"102", "豆粕", "8.00", "28800.00", "12.5"},
                                  {"", "总计", "33.00", "76300.00", "69.5"}}));

    std::vector<Cells> want{kTemplateDetailHeadings};
    for (Cells& r : detail_rows()) want.push_back(std::move(r));
    want.push_back(kClosingRow);
    const Table& detail = *m.table(3);
    EXPECT_EQ(table_rows(detail), want);

    // The subtotal lines (table rows 4, 5, 7 and 8, the heading row being row 1) are shaded,
    // nothing else; the grand total's labels and values are red.
    for (size_t r = 0; r < detail.rows.size(); ++r) {
        const bool shaded = r == 3 || r == 4 || r == 6 || r == 7;
        for (const auto& cell : detail.rows[r].cells)
            EXPECT_EQ(cell.shading, shaded ? 7 : 0) << "row " << r + 1;
    }
    const auto& total = detail.rows.at(8).cells;
    for (int c = 1; c <= 4; ++c) {
        ASSERT_FALSE(total[c].paragraphs[0].runs.empty()) << "cell " << c + 1;
        EXPECT_EQ(total[c].paragraphs[0].runs[0].format.color_index, 6) << "cell " << c + 1;
    }
    EXPECT_NE(detail.rows.at(1).cells[2].paragraphs[0].runs.at(0).format.color_index, 6);
}

// One line stands in the template's first data row, its second stays empty; four lines take
// two inserted rows. The totals are in the template's total row either way.
TEST_F(PurchaseWordTemplate, SummariesOfOneAndFourLines) {
    standard_records();
    two_more_materials();
    {
        w_invent_matall& w = open({2026, 12, 5}, {2026, 12, 5});
        DocumentModel m = save(w);
        EXPECT_EQ(table_rows(*m.table(2)),
                  (std::vector<Cells>{kTemplateSummaryHeadings,
                                      {"102", "豆粕", "8.00", "28800.00", "12.5"},
                                      Cells(5, ""),
                                      {"", "总计", "8.00", "28800.00", "12.5"}}));
        ctx->runtime.Close(w);
    }
    w_invent_matall& w = open();
    DocumentModel m = save(w);
    EXPECT_EQ(table_rows(*m.table(2)),
              (std::vector<Cells>{kTemplateSummaryHeadings,
                                  {"101", "玉米", "25.00", "47500.00", "57."},
                                  {"102", "豆粕", "8.00", "28800.00", "12.5"},
                                  {"103", "麸皮", "4.00", "7600.00", "3."},
                                  {"104", "鱼粉", "1.00", "11500.25", "0."},
                                  {"", "总计", "38.00", "95400.25", "72.5"}}));
    // Table 3: four groups, each with its shaded subtotal lines.
    const Table& detail = *m.table(3);
    ASSERT_EQ(detail.rows.size(), 1u + 5 + 8 + 1 + 1);
    std::vector<size_t> shaded;
    for (size_t r = 0; r < detail.rows.size(); ++r)
        if (detail.rows[r].cells[0].shading == 7) shaded.push_back(r + 1);
    EXPECT_EQ(shaded, (std::vector<size_t>{4, 5, 7, 8, 10, 11, 13, 14}));
}

TEST_F(PurchaseWordTemplate, AnEmptySummaryWarnsAndSavesNothing) {
    standard_records();
    w_invent_matall& w = open();
    child(w, "cwx").Reset();
    const std::string f = file("采购模板.doc");
    EXPECT_EQ(w.savedocfile(w.dw_1, f), 0);
    EXPECT_EQ(box_texts(), std::vector<std::string>{"警告|没有原料采购数据 ！"});
    EXPECT_FALSE(fs::exists(f));
    expect_run_ended();
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"open", "close"}));
    // Word stays open with the document as far as it was written.
    ASSERT_EQ(ctx->office.word_started.size(), 1u);
    auto& document = ctx->office.word_started[0]->ActiveDocument();
    EXPECT_EQ(table_rows(*document.model().table(1))[0][1], kPlant);
    EXPECT_EQ(document.saved_as(), "");
}

TEST_F(PurchaseWordTemplate, AnEmptyDetailLeavesTable3AsTheTemplateHasIt) {
    standard_records();
    w_invent_matall& w = open();
    child(w, "cwy").Reset();
    DocumentModel m = save(w);
    EXPECT_EQ(table_rows(*m.table(3)),
              (std::vector<Cells>{kTemplateDetailHeadings, Cells(6, ""), kClosingRow}));
    for (const auto& row : m.table(3)->rows)
        for (const auto& cell : row.cells) EXPECT_EQ(cell.shading, 0);
    EXPECT_EQ(table_rows(*m.table(2)).at(1)[1], "玉米");
    std::vector<std::string> want = progress_texts({{"正在填写原料采购数据", 2}});
    want.insert(want.end() - 1, {"st_title=正在填写原料采购详细数据", "st_sum=0"});
    EXPECT_EQ(progress.texts, want);
}

}  // namespace
}  // namespace app::testing
