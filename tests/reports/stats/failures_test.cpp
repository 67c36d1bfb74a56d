// The purchase statistics exports when things go wrong or values are missing: a server that is
// not installed, a template that is missing, a purchase whose raw material has no record and
// whose values are empty or hold tabs and line breaks; the save command handing DOC and XLS to
// the exports; the office suite opening every saved file.

#include <gtest/gtest.h>

#include "platform/runtime/error.h"
#include "tests/grid/render/render_fixture.h"
#include "tests/reports/stats/stats_fixture.h"
#include "tests/support/libreoffice.h"

namespace app::testing {
namespace {

using StatsFailures = StatsFixture;
using Cells = std::vector<std::string>;

// What each export does with the report; its result, -1 for the one without.
using Export = int (*)(w_inventmat_graph_broz&, const std::string&);
struct Kind {
    const char* name;
    Export run;
    office::Server server;
    const char* not_installed;
};
const Kind kKinds[] = {
    {"savedocfile1",
     [](w_inventmat_graph_broz& w, const std::string& f) {
         w.savedocfile1(w.dw_1, f);
         return -1;
     },
     office::Server::Word, "您的计算机上没有安装word，不能生成doc文件！"},
    {"savexlsfile",
     [](w_inventmat_graph_broz& w, const std::string& f) { return w.savexlsfile(w.dw_1, f); },
     office::Server::Excel, "您的计算机上没有安装Excel，不能生成xls文件！"},
    {"savedocfile",
     [](w_inventmat_graph_broz& w, const std::string& f) { return w.savedocfile(w.dw_1, f); },
     office::Server::Word, "您的计算机上没有安装word，不能生成doc文件！"},
};

TEST_F(StatsFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    purchases(2);
    w_inventmat_graph_broz& w = open_report();
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        services->boxes.clear();
        progress.texts.clear();
        ctx->office.word_available = k.server != office::Server::Word;
        ctx->office.excel_available = k.server != office::Server::Excel;
        const int result = k.run(w, file("采购统计"));
        if (result != -1) {
            EXPECT_EQ(result, 0);
        }
        EXPECT_EQ(box_texts(), std::vector<std::string>{std::string("警告|") + k.not_installed});
        EXPECT_TRUE(progress.texts.empty()) << "no progress window";
        EXPECT_FALSE(fs::exists(file("采购统计")));
        expect_run_ended();
    }
    EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty());
}

TEST_F(StatsFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    purchases(2);
    w_inventmat_graph_broz& w = open_report();
    ctx->theworkingdirect = (dir / "没有模板").string();
    const std::string old = file("采购统计");
    std::ofstream(old) << "old";
    for (const Kind& k : kKinds) {
        if (std::string(k.name) == "savedocfile1") continue;  // a blank document needs none
        SCOPED_TRACE(k.name);
        EXPECT_THROW(k.run(w, old), rt::RuntimeError);
        expect_run_ended();
        EXPECT_EQ(contents(old), "old");
    }
    EXPECT_TRUE(ctx->office.word_started.empty() && ctx->office.excel_started.empty())
        << "a half-built document's server is quit";
}

TEST_F(StatsFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    const std::string doc = file("采购统计.DOC"), xls = file("采购统计.xls");
    services->answer_file_dialog(1, doc);
    w.trigger_event("dw_savedata");
    services->answer_file_dialog(1, xls);
    w.trigger_event("dw_savedata");
    EXPECT_TRUE(services->boxes.empty());
    auto m = word_file(doc);
    ASSERT_NE(m.table(1), nullptr);
    EXPECT_EQ(m.table(1)->rows[1].cells[0].text(), "开始日期：");
    EXPECT_EQ(office::excel::load_workbook_file(xls)->worksheet(1).text(14, 8), "2026-12-02");
}

// A purchase of a raw material without a record (no code text, no stock unit), without unit
// or price, its name holding a tab and a line break: its cells are empty or hold blanks, every
// row keeps its cells, and the labels of the summary keep their text around the missing unit.
TEST_F(StatsFailures, EmptyValuesAndLineBreaksKeepEveryRowAndLabel) {
    exec(
        "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
        "material_unit, material_price, material_val, material_date) VALUES (?, 150, "
        "'外购\t原\r\n料', NULL, NULL, 2, '2026-11-08')",
        {{"", kPlant}});
    w_inventmat_graph_broz& w = open_report(150);
    ASSERT_EQ(StatsFixture::cw1(w).RowCount(), 1);
    const Cells row{"", "外购 原  料", "", "", "2.00", "", "2026-11-08"};

    w.savedocfile1(w.dw_1, file("a.doc"));
    std::vector<Cells> rows;
    auto doc = word_file(file("a.doc"));
    for (size_t t = 2; t <= doc.table_count(); ++t)
        for (Cells& r : rows_of(*doc.table(t))) rows.push_back(std::move(r));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1], row);
    EXPECT_EQ(rows[2].at(0), "平均价格():");
    EXPECT_EQ(rows[2].at(2), "总购入量():");
    EXPECT_EQ(rows[2].at(3), "2.00");

    ASSERT_EQ(w.savexlsfile(w.dw_1, file("a.xls")), 1);
    const auto book = office::excel::load_workbook_file(file("a.xls"));
    Cells cells;
    for (int c = 2; c <= 8; ++c) cells.push_back(book->worksheet(1).text(12, c));
    Cells want = row;
    want[1] = "外购\t原\r\n料";  // one cell, as stored
    EXPECT_EQ(cells, want);
    EXPECT_EQ(book->worksheet(1).text(13, 2), "平均价格():");
    EXPECT_EQ(book->worksheet(1).text(13, 4), "总购入量():");

    ASSERT_EQ(w.savedocfile(w.dw_1, file("b.doc")), 1);
    const auto templ = rows_of(*word_file(file("b.doc")).table(2));
    ASSERT_EQ(templ.size(), 4u);
    EXPECT_EQ(templ[1].at(0), "150");
    EXPECT_EQ(templ[1].at(4), "2.00");
    EXPECT_EQ(templ[3].at(0), "平均价格():");
    EXPECT_EQ(templ[3].at(2), "总购入量():");
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsFailures, TheOfficeSuiteOpensEverySavedFile) {
    if (!test_support::on_path("libreoffice") || !test_support::on_path("pdftotext"))
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    w.savedocfile1(w.dw_1, file("表格.doc"));
    ASSERT_EQ(w.savexlsfile(w.dw_1, file("工作簿.xls")), 1);
    ASSERT_EQ(w.savedocfile(w.dw_1, file("模板.doc")), 1);
    for (const char* name : {"表格.doc", "工作簿.xls", "模板.doc"}) {
        SCOPED_TRACE(name);
        const std::string pdf = test_support::libreoffice_convert(dir, file(name), "pdf");
        ASSERT_FALSE(pdf.empty());
        const fs::path stem = fs::path(name).stem();
        const auto pages =
            dw::render::test::pdf_pages(dir / "converted" / (stem.string() + ".pdf"));
        std::string text;
        for (const auto& p : pages) text += p;
        // The lines in the order of the report.
        size_t at = 0;
        for (const char* want : {"测试饲料厂", "2026-11-01", "2026-12-21", "2600.00", "8100.00",
                                 "2650.50", "2629.53", "17.00", "44702.00"}) {
            const size_t found = text.find(want, at);
            EXPECT_NE(found, std::string::npos) << want << " after " << at << " in " << text;
            if (found != std::string::npos) at = found;
        }
    }
}

}  // namespace
}  // namespace app::testing
