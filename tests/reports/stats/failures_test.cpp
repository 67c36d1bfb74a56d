// The purchase statistics exports when things go wrong or values are missing: a server that is
// not installed, a template that is missing, a purchase whose raw material has no record and
// whose values are empty or hold tabs and line breaks; the save command handing DOC and XLS to
// the exports; the office suite opening every saved file.

#include <gtest/gtest.h>

#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using StatsFailures = StatsFixture;
using Cells = std::vector<std::string>;

using test_support::table_rows;

TEST_F(StatsFailures, AServerThatIsNotInstalledIsNamedOnceAndNothingIsWritten) {
    purchases(2);
    expect_each_export_without_its_server(open_report());
}

TEST_F(StatsFailures, AMissingTemplateEndsTheExportAndKeepsTheOldFile) {
    purchases(2);
    expect_each_template_export_without_its_template(open_report());
}

TEST_F(StatsFailures, TheSaveCommandHandsDocAndXlsToTheExportsWithTheFullPath) {
    purchases(3);
    w_inventmat_graph_broz& w = open_report();
    const std::string doc = file("采购统计.DOC"), xls = file("采购统计.xls");
    save_with_the_command(w, doc);
    save_with_the_command(w, xls);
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
        for (Cells& r : table_rows(*doc.table(t))) rows.push_back(std::move(r));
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
    const auto templ = table_rows(*word_file(file("b.doc")).table(2));
    ASSERT_EQ(templ.size(), 4u);
    EXPECT_EQ(templ[1].at(0), "150");
    EXPECT_EQ(templ[1].at(4), "2.00");
    EXPECT_EQ(templ[3].at(0), "平均价格():");
    EXPECT_EQ(templ[3].at(2), "总购入量():");
    EXPECT_TRUE(services->boxes.empty());
}

TEST_F(StatsFailures, TheOfficeSuiteReadsEverySavedFileInOrder) {
    if (!test_support::office_suite_available())
        GTEST_SKIP() << "libreoffice or pdftotext is not installed";
    purchases(3);
    expect_office_suite_reads_in_order(
        open_report(), {"测试饲料厂", "2026-11-01", "2026-12-21", "2600.00", "8100.00", "2650.50",
                        "2629.53", "17.00", "44702.00"});
}

}  // namespace
}  // namespace app::testing
