// The purchase report as a Word document built from tables, read back: the title, the
// information table, the summary and, on a new page, the detail, cell by cell against the
// figures worked out by hand; sections left out when their report is empty; the progress shown.

#include <gtest/gtest.h>

#include "tests/reports/purchase/purchase_fixture.h"

namespace app::testing {
namespace {

using office::word::DocumentModel;
using office::word::Paragraph;

// The body in order: "¶text" for a paragraph with text, "⤓" where a paragraph starts a page, and
// "▦" for a table.
std::vector<std::string> outline(const DocumentModel& m) {
    std::vector<std::string> out;
    for (const auto& b : m.body) {
        if (const auto* p = std::get_if<Paragraph>(&b)) {
            if (p->page_break_before) out.push_back("⤓");
            if (!p->text().empty()) out.push_back("¶" + p->text());
        } else {
            out.push_back("▦");
        }
    }
    return out;
}

const Cells kSummaryHeadings = {"编号", "原料名称", "购入量(吨)", "购入费用(吨)", "库存(吨)"};
const Cells kDetailHeadings = {"编号", "原料名称", "购入量(吨)", "单位", "购入价格(吨)", "日期"};

// A line of fewer fields than its table's columns fills the rest with empty cells.
Cells padded(Cells c, size_t n) {
    c.resize(n);
    return c;
}

class PurchaseWordTables : public PurchaseFixture {
  protected:
    DocumentModel save(w_invent_matall& w) {
        const std::string f = file("采购.doc");
        w.savedocfile1(w.dw_1, f);
        expect_run_ended();
        EXPECT_TRUE(services->boxes.empty());
        EXPECT_TRUE(services->clipboard_sets.empty()) << "the user's clipboard is never touched";
        return word_file(f);
    }
};

TEST_F(PurchaseWordTables, TitleInformationSummaryAndOnANewPageTheDetail) {
    standard_records();
    w_invent_matall& w = open();
    DocumentModel m = save(w);
    EXPECT_EQ(progress.texts,
              progress_texts({{"正在填写原料采购数据", 2}, {"正在填写原料采购详细数据", 3}}));

    EXPECT_EQ(outline(m),
              (std::vector<std::string>{"¶饲料配方生产管理系统", "¶原料采购报表", "▦",
                                        "¶原料采购总表：", "▦", "⤓", "¶原料详细采购表：", "▦"}));
    // The title, the information table (its third line has two fields) and the look of both,
    // of the headings (12 points) and of the lines (10 points).
    const test_support::TableBuiltDocument d = test_support::read_table_built(m);
    EXPECT_EQ(d.title, (Cells{"饲料配方生产管理系统", "原料采购报表"}));
    EXPECT_EQ(d.info, (std::vector<Cells>{{"配方工厂：", kPlant, "配方师：", "张工"},
                                          {"开始日期：", "2026-12-01", "结束日期：", "2026-12-21"},
                                          {"配方日期：", "2026-12-21", "", ""}}));
    EXPECT_EQ(m.table(1)->rows[1].cells[1].paragraphs[0].alignment, office::word::Alignment::Left);

    std::vector<Cells> want{kSummaryHeadings};
    for (const Cells& c : kSummaryLines) want.push_back(c);
    want.push_back(kSummaryTotal);
    want.push_back(kDetailHeadings);
    for (const Cells& c : kDetailLines) want.push_back(padded(c, 6));
    EXPECT_EQ(d.rows, want);
    // The summary's lines in 10 points too, the detail's headings in 12.
    const office::word::Table& summary = *m.table(2);
    EXPECT_EQ(summary.rows[1].cells[1].paragraphs[0].runs.at(0).format.size, 10);
    const auto& detail_heading = m.table(m.table_count())->rows.at(0).cells.at(0).paragraphs.at(0);
    EXPECT_EQ(detail_heading.runs.at(0).format.size, 12);
}

// The detail's table has n + 2G + 1 rows, the summary's W + 1; a repeated code makes no line.
TEST_F(PurchaseWordTables, ARepeatedSummaryRowIsLeftOut) {
    standard_records();
    w_invent_matall& w = open();
    dw::Grid& cwx = child(w, "cwx");
    cwx.SetItem(2, "material_code", int64_t{101});  // 101, 101: one line
    DocumentModel m = save(w);
    const std::vector<Cells> rows = test_support::rows_after_info(m);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows[1], kSummaryLines[0]);
    EXPECT_EQ(rows[2], kSummaryTotal);
    EXPECT_EQ(progress.texts,
              progress_texts({{"正在填写原料采购数据", 2}, {"正在填写原料采购详细数据", 3}}));
}

TEST_F(PurchaseWordTables, AnEmptySectionIsLeftOutWhole) {
    standard_records();
    struct Case {
        const char* name;
        bool summary, detail;
        std::vector<std::string> outline;
    } cases[] = {
        {"no detail: no page break",
         true,
         false,
         {"¶饲料配方生产管理系统", "¶原料采购报表", "▦", "¶原料采购总表：", "▦"}},
        {"no summary",
         false,
         true,
         {"¶饲料配方生产管理系统", "¶原料采购报表", "▦", "⤓", "¶原料详细采购表：", "▦"}},
        {"neither", false, false, {"¶饲料配方生产管理系统", "¶原料采购报表", "▦"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        progress.texts.clear();
        w_invent_matall& w = open();
        if (!c.summary) child(w, "cwx").Reset();
        if (!c.detail) child(w, "cwy").Reset();
        DocumentModel m = save(w);
        EXPECT_EQ(outline(m), c.outline);
        std::vector<Cells> want;
        if (c.summary) {
            want.push_back(kSummaryHeadings);
            for (const Cells& l : kSummaryLines) want.push_back(l);
            want.push_back(kSummaryTotal);
        }
        if (c.detail) {
            want.push_back(kDetailHeadings);
            for (const Cells& l : kDetailLines) want.push_back(padded(l, 6));
        }
        EXPECT_EQ(test_support::rows_after_info(m), want);
        std::vector<test_support::ProgressSection> shown;
        if (c.summary) shown.push_back({"正在填写原料采购数据", 2});
        if (c.detail) shown.push_back({"正在填写原料采购详细数据", 3});
        EXPECT_EQ(progress.texts, progress_texts(shown));
        ctx->runtime.Close(w);
    }
}

}  // namespace
}  // namespace app::testing
