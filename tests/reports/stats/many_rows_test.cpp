// More purchases than a 16-bit counter holds: each of the purchase statistics report's three
// exports writes all 32,770 purchases, the last one and the summary where they belong, and the
// progress window counts to the end.

#include "tests/reports/many_rows.h"

#include <gtest/gtest.h>

#include "tests/reports/stats/stats_fixture.h"

namespace app::testing {
namespace {

using Cells = std::vector<std::string>;
using Export = ManyRowsExport<w_inventmat_graph_broz>;

class StatsManyRows : public StatsFixture, public ::testing::WithParamInterface<Export> {
  protected:
    void SetUp() override {
        // Corn bought kMany times in the period, 1.5 t each at 2 the tonne.
        exec(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
            "INSERT INTO plant_material_table (plant_name, material_code, material_name, "
            "material_unit, material_price, material_val, material_date) SELECT ?, 101, '玉米', "
            "'吨', 2, 1.5, '2026-11-15' FROM n",
            {{"", int64_t{kMany}}, {"", kPlant}});
    }
};

TEST_P(StatsManyRows, EveryPurchaseIsWritten) {
    const Export& e = GetParam();
    w_inventmat_graph_broz& w = open_report();
    ASSERT_EQ(cw1(w).RowCount(), kMany);
    progress.texts.clear();
    const std::string f = file(e.file);
    ASSERT_EQ(e.save(w, f), 1);
    expect_run_ended();
    EXPECT_TRUE(services->boxes.empty());

    const ManyRowsFound found = e.read(f);
    EXPECT_EQ(found.rows, static_cast<size_t>(kMany));
    // The template's Word document shows the code number, the others the code text.
    const std::string code = std::string(e.name) == "word_from_its_template" ? "101" : kCornCode;
    const Cells purchase{code, "玉米", "吨", "2.00", "1.50", "3.00", "2026-11-15"};
    EXPECT_EQ(found.first, purchase);
    EXPECT_EQ(found.last, purchase);
    EXPECT_EQ(found.below,
              (Cells{"平均价格(吨):", "2.00", "总购入量(吨):", "49155.00", "总价值:", "98310.00"}));
    expect_progress_to_the_end(progress.texts, e.progress_title);
}

INSTANTIATE_TEST_SUITE_P(
    Exports, StatsManyRows,
    ::testing::Values(
        Export{"table_built_word", "采购统计.doc", "正在填写原料采购数据",
               [](w_inventmat_graph_broz& w, const std::string& f) {
                   w.savedocfile1(w.dw_1, f);
                   return 1;
               },
               [](const std::string& f) { return found_in_table_built(f, 0, 6); }},
        // The purchases from row 12 on, in columns 2 to 8; the summary below the last.
        Export{"excel_from_its_template", "采购统计.xls", "正在填写原料采购数据",
               [](w_inventmat_graph_broz& w, const std::string& f) {
                   return w.savexlsfile(w.dw_1, f);
               },
               [](const std::string& f) {
                   return found_in_workbook(
                       f, 12, 2, 8, [](const std::string& cell) { return cell == kCornCode; }, 2,
                       7);
               }},
        Export{"word_from_its_template", "采购统计模板.doc", "正在填写原料采购数据",
               [](w_inventmat_graph_broz& w, const std::string& f) {
                   return w.savedocfile(w.dw_1, f);
               },
               [](const std::string& f) { return found_in_template_table(f, 7, 0, 6); }}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace app::testing
